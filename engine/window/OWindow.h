// The program's one top-level window: the message switch that turns platform events into
// virtual calls, the fixed-interval frame loop, presenting pictures and the full-screen switch.
// Everything below it is the platform layer; everything above it sees only these calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/platform/Platform.h"

class OBitmap;

// A native child control; the program never adds one, the window only matches ids.
class OControl {
 public:
  virtual ~OControl() = default;
  int id = 0;
};

class OWindow {
 public:
  OWindow();
  virtual ~OWindow();
  OWindow(const OWindow&) = delete;
  OWindow& operator=(const OWindow&) = delete;

  virtual bool OnCreate() { return false; }
  virtual void OnDestroy() {}
  // Default: close for real on the next request.
  virtual void OnCloseRequest();
  virtual void OnActivate() {}
  virtual void OnTick(int /*elapsedMs*/) {}
  virtual void OnPaint() {}
  virtual void OnMouseMove(int /*x*/, int /*y*/) {}
  virtual void OnLButtonDown(int /*x*/, int /*y*/) {}
  virtual void OnRButtonDown(int /*x*/, int /*y*/) {}
  virtual void OnLButtonUp(int /*x*/, int /*y*/) {}
  virtual void OnRButtonUp(int /*x*/, int /*y*/) {}
  virtual void OnLButtonDblClk(int /*x*/, int /*y*/) {}
  virtual void OnKeyDown(int /*virtualKey*/, int /*modifiers*/) {}
  virtual void OnKeyUp(int /*virtualKey*/, int /*modifiers*/) {}
  virtual void OnChar(int /*ch*/, int /*modifiers*/) {}
  virtual void OnSize() {}
  virtual void OnCommand(OControl* /*control*/) {}
  // true: restore from the task bar; false: minimise.
  virtual void SetRestored(bool restore);

  // Makes the window through the current platform backend (platform::Current()), then OnCreate.
  // The className is kept for the record only. False after a message box when it cannot be made.
  bool Create(const char* title, const char* className, int width, int height, int showCommand);
  void Show();
  // The frame loop; returns the quit code once the window is gone.
  int Run();
  void SetFrameInterval(int ms) { frameInterval = ms; }
  int GetFrameInterval() const { return frameInterval; }
  // Places the window on the desktop; ignored while full screen. 0 keeps a size.
  void SetPosition(int x, int y, int width, int height);
  void Close();
  // Pointer position in client coordinates; may be negative or outside.
  void GetMousePos(int& x, int& y);
  void GetScreenSize(int& width, int& height);
  // 1 Shift, 2 Ctrl, 4 Alt, or-ed, as they are now.
  int GetModifiers();
  // Clipboard text cut to at most count characters; false (out untouched) without text.
  bool ReadClipboard(std::string& out, int count);
  // Copies the picture (or its source area) to the window at (x, y); 0 when nothing was drawn.
  int BlitBitmap(OBitmap* picture, int x, int y, const RECT* source);
  bool EnterFullScreen();
  bool LeaveFullScreen();

  // The message switch: one platform event to the virtual calls above.
  void HandleEvent(const platform::Event& event);
  // True once the window is gone (a close went through); the loop then ends.
  bool Destroyed() const { return destroyed; }

  int clientWidth = 0;
  int clientHeight = 0;
  int windowX = 0;
  int windowY = 0;
  char title[1024] = {};
  std::vector<OControl*> controls;
  int backgroundColour = 0xFFFFFF;
  unsigned char noCaption = 0;
  unsigned char fixedSize = 0;
  int frameInterval = 100;
  unsigned char closeDirectly = 0;
  int showCommand = 0;
  uint32_t lastTickTime = 0;
  unsigned char ownDc = 1;
  unsigned char fullScreen = 0;
  unsigned char restorePending = 0;

 private:
  void DestroyWindow();
  platform::Platform* backend = nullptr;
  bool destroyed = false;
  bool created = false;
  bool pointerMoved = false;  // a full-screen switch or a restore asks for the hover looks to be checked
  bool minimised = false;     // the last size reported was none
  int buttonsHeld = 0;        // 1 left, 2 right: pressed in the window and not yet released
  // Hands a move to the screens; x and y as they travel, 16-bit words.
  void MoveTo(int x, int y);
};

// A modal message box from a printf format, cut to 1023 characters, under the caption set below.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The caption of ReportError's boxes (the program's name, so a window manager and a task bar can
// tell whose box it is); empty until set. The text is copied.
void SetReportCaption(const char* caption);
// Opens a web address in the user's browser (http and https only); the result is not examined.
void ShellOpen(const char* target);
// Ends the program at once with the code, leaving full screen first; static finalisers still run.
[[noreturn]] void FatalExit(int code);

// Virtual-key numbers the engine and the screens test for.
enum VirtualKey {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
  VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60, VK_F1 = 0x70, VK_F3 = 0x72, VK_F4 = 0x73, VK_F10 = 0x79,
};
