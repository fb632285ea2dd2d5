// The window, input, time and desktop services the engine needs from the system, in the engine's
// own terms (Win32 virtual-key numbers, Windows-1252 characters, bottom-up BGR pictures).
// Two backends: sdl/ for the real program, headless/ for tests. One instance, one thread.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct Event {
  enum Type {
    KeyDown,        // vk: virtual-key number
    KeyUp,
    SysKeyDown,     // a key while Alt is held, Alt itself, F10
    SysKeyUp,
    Char,           // ch: one Windows-1252 byte (control characters 8, 9, 13, 27, Ctrl+letter too)
    MouseMove,      // x, y: client coordinates, the low 16 bits taken unsigned
    LButtonDown,
    LButtonDblClk,  // the second press of a fast pair
    LButtonUp,
    RButtonDown,
    RButtonUp,
    Paint,          // the window needs its content again
    Shown,
    Activate,
    Size,           // w, h: the new client size (0, 0 when minimised)
    CloseRequest,   // the user or the desktop asks the window to close
  };
  Type type = Paint;
  int vk = 0;
  int ch = 0;
  int x = 0, y = 0;
  int w = 0, h = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Starts the display connection; false when there is none.
  virtual bool Init() = 0;
  // Makes the hidden, borderless, fixed-size window; false when it cannot be made.
  virtual bool CreateWindow(const char* title, int width, int height, int backgroundColour) = 0;
  // Makes the window visible and queues a Shown event.
  virtual void ShowWindow() = 0;
  // Places the window at desktop (x, y) with client size width x height and shows it, at once;
  // a shown window that changes size may take the new size with the next flush, so it is first
  // seen at that size with the picture drawn for it.
  virtual void SetWindowRect(int x, int y, int width, int height) = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  // Destroys the window; afterwards Present does nothing and queued events are dropped.
  virtual void DestroyWindow() = 0;

  // Milliseconds of a monotonic clock; wraps at 2^32.
  virtual uint32_t NowMs() = 0;
  // Takes one waiting event; false when none waits. Consecutive mouse moves come merged.
  virtual bool PollEvent(Event& event) = 0;
  // Returns when an event waits or after timeoutMs; takes nothing.
  virtual void WaitForEvent(int timeoutMs) = 0;
  // Live modifier state now: 1 Shift, 2 Ctrl, 4 Alt, or-ed.
  virtual int Modifiers() = 0;
  // Pointer position relative to the client origin; may lie outside the client area.
  virtual void CursorClientPos(int& x, int& y) = 0;
  // Size of the primary display.
  virtual void DesktopSize(int& width, int& height) = 0;

  // Copies the area (srcLeft, srcTop, srcWidth, srcHeight) of a bottom-up 24-bit BGR picture
  // (bottomRow = its bottom row, rows stride bytes apart) to the window, picture point
  // (srcLeft, srcTop) landing at (dstX + srcLeft, dstY + srcTop); clipped to the client area.
  // The window keeps what it showed between calls. False when there is no window.
  virtual bool Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight,
                       int srcLeft, int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) = 0;

  // Shows the 800 x 600 client over the whole display; false leaves everything as it was.
  virtual bool EnterFullScreen() = 0;
  // Back to the window; the caller places it again.
  virtual void LeaveFullScreen() = 0;

  // Clipboard text in Windows-1252; false (out untouched) when there is none.
  virtual bool ClipboardText(std::string& out) = 0;
  // A modal box with an OK button.
  virtual void MessageBox(const char* caption, const char* text) = 0;
  // Opens an http or https address in the user's browser; anything else is refused (false).
  virtual bool OpenUrl(const char* url) = 0;
};

// The backend in use; set once at start (the program) or per test.
Platform& Current();
void SetCurrent(Platform* backend);

// The part of a Present that lands in a client of clientWidth x clientHeight, found once so the
// rows can then be converted without checks: picture columns [left, right), rows [top, bottom).
struct PresentArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};
bool ClipPresent(int pictureWidth, int pictureHeight, int srcLeft, int srcTop, int srcWidth, int srcHeight, int dstX,
                 int dstY, int clientWidth, int clientHeight, PresentArea& out);
// Converts the clipped area to 0x00RRGGBB pixels of a top-down client picture (rows `pitch`
// bytes apart), picture point (x, y) landing at client (dstX + x, dstY + y).
void ConvertArea(const uint8_t* bottomRow, int stride, int pictureHeight, const PresentArea& area, int dstX,
                 int dstY, uint8_t* client, int pitch);

// True for an address this program may hand to a browser: http:// or https:// and no control
// characters. Shared by both backends so the rule is tested once.
bool IsWebAddress(const char* url);

}  // namespace platform
