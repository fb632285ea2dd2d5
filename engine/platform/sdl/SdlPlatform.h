// The real backend: an SDL2 window whose own surface is updated rectangle by rectangle from a
// persistent copy of the client picture (no renderer, no OpenGL), events translated to
// virtual-key numbers and Windows-1252 characters, full screen as a scaled desktop.
#pragma once
#include <SDL.h>

#include <deque>
#include <functional>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FullScreenScale.h"
#include "engine/platform/sdl/SdlChildren.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/platform/sdl/SdlIcons.h"
#include "engine/platform/sdl/SdlWindowBackground.h"
#include "engine/platform/sdl/XHandles.h"

namespace platform {

class SdlPlatform : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;

  bool Init() override;
  bool CreateWindow(const char* title, int width, int height, int backgroundColour) override;
  void ShowWindow() override;
  void SetWindowRect(int x, int y, int width, int height) override;
  void Minimise() override;
  void Restore() override;
  void DestroyWindow() override;
  uint32_t NowMs() override;
  bool PollEvent(Event& event) override;
  void WaitForEvent(int timeoutMs) override;
  int Modifiers() override;
  void CursorClientPos(int& x, int& y) override;
  void DesktopSize(int& width, int& height) override;
  bool Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight, int srcLeft,
               int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool ClipboardText(std::string& out) override;
  void MessageBox(const char* caption, const char* text) override;
  bool OpenUrl(const char* url) override;

  // Runs when the connection to the display is lost, before the process ends with
  // kDisplayLostExitCode (the program saves there), and says what it did, for the line that tells
  // of the loss; the backend then touches the display no more.
  const char* (*onDisplayLost)() = nullptr;
  static constexpr int kDisplayLostExitCode = 1;
  // The window's large and small icon, given to it when it is made; none is no error.
  WindowIcon icons[2];

  // Copies the client picture as last presented (0xRRGGBB, top row first); for the smoke test.
  bool ReadFramebuffer(std::vector<uint32_t>& out, int& width, int& height) const;
  // Copies the window's own picture as last sent (0xRRGGBB, top row first); for tests.
  bool ReadWindow(std::vector<uint32_t>& out, int& width, int& height) const;
  // Window pixels sent to the display so far; for the smoke test.
  long long SentPixels() const { return sentPixels; }

 private:
  void Pump();
  void Flush();
  void ResizeFramebuffer(int width, int height);
  // Makes the client picture at the client size when there is none yet; false when it cannot.
  bool EnsureFramebuffer();
  // Gives the window the place and size SetWindowRect recorded, and shows it.
  void PlaceWindow();
  // Maps the hidden window, which is to stand at `at` (screen pixels): the X server paints it with
  // the client picture from the first frame the display shows of it, before a present reaches it.
  void ShowWithPicture(const SDL_Rect& at);
  // Maps the window without waiting for a window manager to do it.
  void Map();
  // Where a change beneath the cover leaves the window (screen pixels), and the picture the X
  // server is then to paint in it as the cover goes, in place of the one it had; null keeps that.
  struct CoverEnd {
    SDL_Rect at;
    SDL_Surface* background = nullptr;
  };
  // The one way the shown window changes place, size or state: a cover of `picture` at `at`
  // (screen pixels) stands over it while `change` (told whether the cover stands) changes it, the
  // X server painting `background` in it meanwhile, and goes once the window stands where `change`
  // says, or a moment later. What it made for the change the server holds no longer than that.
  // Without a picture, or where no cover can be shown, `change` runs all the same.
  bool ChangeUnderCover(const SDL_Rect& at, SDL_Surface* picture, SDL_Surface* background,
                        const std::function<CoverEnd(bool covered)>& change);
  // The window's background picture is kept until the window stands at `at`, as a window
  // manager may place it after the change, and becomes its plain colour then (or after a while).
  void HoldBackground(const SDL_Rect& at);
  // Looks whether a held background can go; for each flush.
  void ReleaseHeldBackground();
  // The window's background becomes its plain colour: black in full screen, as beside the picture.
  void PlainBackground();
  // The client picture scaled over `display` as presents show it, black beside it; null where it
  // cannot be made. The caller frees it.
  SDL_Surface* ScaledPicture(const SDL_Rect& display);
  // SDL_WaitEventTimeout's contract: true with the next event in `sdl`, false once the time has
  // passed; on X without any request of its own.
  bool WaitEventTimeout(SDL_Event& sdl, int timeoutMs);
  // Gives the shown window a place and a size (screen pixels). Moved first, resized last: SDL
  // raises the window as it resizes it, above a cover too, so it must then stand at its new
  // place; and growing from there it stays under the cover.
  void MoveThenResize(const SDL_Rect& to);
  void Touch(const SDL_Rect& area);
  void TouchAll() { wholePending = true; }
  // Where the client picture stands in the window: identity unless full screen.
  FullScreenScale Scale() const;
  void ToClient(int& x, int& y) const;

  bool initialised = false;
  SDL_Window* window = nullptr;
  SDL_Surface* frame = nullptr;  // the client picture, 0x00RRGGBB, kept between presents
  int fbWidth = 0, fbHeight = 0;
  std::vector<SDL_Rect> pending;  // client areas presented but not yet sent
  bool wholePending = false;
  bool placementPending = false;  // a new size waits for the flush of the picture drawn for it
  bool justWaited = false;  // the last wait timed out with nothing waiting
  long long sentPixels = 0;
  bool isFullScreen = false;
  bool mapAsked = false;  // the window is mapped, or a window manager is asked to map it
  int background = 0;
  int placedX = 0, placedY = 0;  // our own record of where the window stands
  XHandles handles;  // the window's X display and window, asked of SDL once as it is made
  Cover cover;  // shown over the window while it changes place or size
  // A picture the X server holds as the window's background, and how long it is kept.
  struct BackgroundPicture {
    bool set = false;
    bool held = false;  // kept until the window stands at `at`, or `since` + a while
    SDL_Rect at{0, 0, 0, 0};
    Uint32 since = 0;
  } backgroundPicture;
  // Pointer events are mapped by the window's geometry when they were made, not the one now.
  SdlEvents events{[this](int& x, int& y) { CursorClientPos(x, y); }};
  std::deque<Event> queue;
  ChildProcesses children;  // the error box's and the browsers' processes
};

}  // namespace platform
