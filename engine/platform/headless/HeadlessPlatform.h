// The test backend: a virtual clock, scripted events, a readable framebuffer and records of
// everything the program asked of the desktop.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace platform {

class HeadlessPlatform : public Platform {
 public:
  struct Placement {
    int x, y, width, height;
  };
  struct Scripted {
    uint32_t at;  // virtual time at which the event becomes visible
    Event event;
  };

  // Script: events become visible at their time; Advance moves the clock as a stall would.
  void Push(const Event& event, uint32_t delayMs = 0);  // at the last scripted time + delayMs
  void PushAt(uint32_t atMs, const Event& event);
  void Key(int vk, uint32_t delayMs = 0);                // KeyDown, then Char when printable, KeyUp
  void Advance(uint32_t ms) { now += ms; }
  void SetNow(uint32_t ms) { now = ms; }
  // Once the script is empty and this much virtual time passed without events, a CloseRequest
  // is queued so a test's Run() always ends. 0 disables it.
  void SetIdleCloseMs(uint32_t ms) { idleCloseMs = ms; }
  // Called at every wait; a test can act between frames.
  std::function<void(HeadlessPlatform&)> onWait;
  // Called after each full-screen switch; a test can move the pointer as the display change does.
  std::function<void(HeadlessPlatform&)> onSwitch;

  // Settings.
  bool failInit = false;
  bool failCreate = false;
  bool failFullScreen = false;
  int desktopWidth = 1024, desktopHeight = 768;
  int modifiers = 0;
  int cursorX = 0, cursorY = 0;  // client coordinates
  // Virtual milliseconds the display takes to show what was presented, spent when the queue runs
  // empty (where the real backend flushes), once per flush.
  uint32_t presentMs = 0;
  bool hasClipboard = false;
  std::string clipboard;  // Windows-1252

  // Records.
  std::vector<Placement> placements;
  std::vector<std::pair<std::string, std::string>> messageBoxes;  // caption, text
  std::vector<std::string> openedUrls;
  int minimiseCount = 0, restoreCount = 0, presentCount = 0, flushCount = 0;
  long long presentedPixels = 0;  // window pixels written by Present
  int eventsTaken = 0;            // events PollEvent handed out
  bool windowExists = false, visible = false, fullScreen = false;
  int windowWidth = 0, windowHeight = 0;
  std::string windowTitle;
  // The window's content, top row first, 0xRRGGBB per pixel.
  std::vector<uint32_t> frame;
  uint32_t Pixel(int x, int y) const;

  // Platform.
  bool Init() override;
  bool CreateWindow(const char* title, int width, int height, int backgroundColour) override;
  void ShowWindow() override;
  void SetWindowRect(int x, int y, int width, int height) override;
  void Minimise() override { ++minimiseCount; }
  void Restore() override { ++restoreCount; }
  void DestroyWindow() override;
  uint32_t NowMs() override { return now; }
  bool PollEvent(Event& event) override;
  void WaitForEvent(int timeoutMs) override;
  int Modifiers() override { return modifiers; }
  void CursorClientPos(int& x, int& y) override { x = cursorX, y = cursorY; }
  void DesktopSize(int& width, int& height) override { width = desktopWidth, height = desktopHeight; }
  bool Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight, int srcLeft,
               int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool ClipboardText(std::string& out) override;
  void MessageBox(const char* caption, const char* text) override;
  bool OpenUrl(const char* url) override;

 private:
  void Resize(int width, int height);
  uint32_t now = 1000;
  uint32_t lastScripted = 1000;
  uint32_t idleCloseMs = 0;
  uint32_t idleSince = 1000;
  bool closeQueued = false;
  bool presentedSinceFlush = false;
  int background = 0;
  std::deque<Scripted> script;
};

}  // namespace platform
