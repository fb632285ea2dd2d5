#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/CodePage.h"
#include "engine/platform/BoxText.h"
#include "engine/platform/sdl/SdlChildren.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/platform/sdl/DisplayLoss.h"
#include "engine/platform/sdl/FullScreenScale.h"
#include "engine/platform/sdl/SdlPointer.h"
#include "engine/platform/sdl/SdlWindowBackground.h"

namespace platform {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The video drivers SDL may try, as its driver hint lists them; reason says what a failure to
// start them means. Without a display SDL would fall back to its offscreen driver and the game
// would run on unseen: that and the dummy driver only when SDL_VIDEODRIVER asks for them. X and
// Wayland only where their variable names a display, so a missing one is not looked for.
std::string DisplayDrivers(std::string& reason) {
  if (IsSet("SDL_VIDEODRIVER")) {
    reason = std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + " cannot start";
    return std::getenv("SDL_VIDEODRIVER");
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "x11" && !IsSet("DISPLAY")) continue;
    if (name == "wayland" && !IsSet("WAYLAND_DISPLAY")) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    reason = "cannot connect to";
    if (IsSet("DISPLAY")) reason += std::string(" the X display \"") + std::getenv("DISPLAY") + "\"";
    if (IsSet("DISPLAY") && IsSet("WAYLAND_DISPLAY")) reason += " or";
    if (IsSet("WAYLAND_DISPLAY")) reason += std::string(" the Wayland display \"") + std::getenv("WAYLAND_DISPLAY") + "\"";
  }
  return drivers;
}

}  // namespace

SdlPlatform::~SdlPlatform() {
  if (DisplayLost()) return;  // every clean-up below would wait on the dead connection
  DestroyWindow();
  children.Reap();
  if (initialised) SDL_Quit();
}

bool SdlPlatform::Init() {
  if (initialised) return true;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's own surface, never a texture behind it: a GL stack costs more to start and to
  // hold than the whole game, and its presents may wait for the display.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  std::string reason;
  const std::string drivers = DisplayDrivers(reason);
  if (drivers.empty()) {
    std::fprintf(stderr, "no display: %s\n", reason.c_str());
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // Before SDL opens the display: SDL keeps the error handler it finds there, passes errors on
  // to it, and puts it back as it closes the display, when a late refused request is still read.
  WatchForDisplayLoss(onDisplayLost, kDisplayLostExitCode);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s (%s)\n", reason.c_str(), SDL_GetError());
    return false;
  }
  initialised = true;
  return true;
}

bool SdlPlatform::CreateWindow(const char* title, int width, int height, int backgroundColour) {
  if (!initialised) return false;
  background = backgroundColour & 0xFFFFFF;
  window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!window) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return false;
  }
  handles = XHandlesOf(window);
  if (handles.Usable()) events.FollowX(handles.window, width, height);
  SetWindowIcons(window, handles, icons, 2);
  SDL_GetWindowPosition(window, &placedX, &placedY);
  // The picture itself comes with the first show or present: the window is usually given
  // another size first, and the one it was made with would be filled for nothing.
  fbWidth = std::max(width, 1);
  fbHeight = std::max(height, 1);
  SDL_StartTextInput();
  return true;
}

bool SdlPlatform::EnsureFramebuffer() {
  if (!frame) ResizeFramebuffer(fbWidth, fbHeight);
  return frame != nullptr;
}

void SdlPlatform::ResizeFramebuffer(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (frame && width == fbWidth && height == fbHeight) return;
  SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!next) return;
  SDL_FillRect(next, nullptr, static_cast<Uint32>(background));
  if (frame) {
    SDL_Rect keep{0, 0, std::min(width, fbWidth), std::min(height, fbHeight)};
    SDL_BlitSurface(frame, &keep, next, &keep);
    SDL_FreeSurface(frame);
  }
  frame = next;
  fbWidth = width;
  fbHeight = height;
  TouchAll();
}

void SdlPlatform::Touch(const SDL_Rect& area) {
  if (wholePending) return;
  // Many small areas cost more to send one by one than their bounding box.
  if (pending.size() >= 64) {
    TouchAll();
    return;
  }
  pending.push_back(area);
}

void SdlPlatform::ShowWindow() {
  if (!window || DisplayLost()) return;
  if (placementPending) PlaceWindow();
  EnsureFramebuffer();
  if (!mapAsked) {
    if (isFullScreen) {
      Map();
    } else {
      SDL_Rect at{0, 0, 0, 0};
      SDL_GetWindowPosition(window, &at.x, &at.y);
      SDL_GetWindowSize(window, &at.w, &at.h);
      ShowWithPicture(at);
    }
  }
  Event shown;
  shown.type = Event::Shown;
  queue.push_back(shown);
  TouchAll();
}

void SdlPlatform::SetWindowRect(int x, int y, int width, int height) {
  if (!window || DisplayLost()) return;
  placedX = x;
  placedY = y;
  const bool resized = std::max(width, 1) != fbWidth || std::max(height, 1) != fbHeight;
  ResizeFramebuffer(width, height);
  // A hidden window given a place shows at the next flush too, with the picture the caller has
  // drawn by then: at once, the display would first show what the window was filled with.
  // A shown window given a new size keeps its old size and picture until the next flush, when
  // the caller has drawn the picture for the new one: at once, it would first show the old
  // picture in a corner of the new size, the rest unpainted.
  if (!mapAsked || (resized && !isFullScreen)) {
    placementPending = true;
    return;
  }
  PlaceWindow();
  Flush();
}

void SdlPlatform::PlaceWindow() {
  const bool shown = mapAsked;
  const bool resizedShown = placementPending && shown;
  placementPending = false;
  if (isFullScreen) {
    if (!mapAsked) Map();
    TouchAll();
    return;
  }
  const SDL_Rect at{placedX, placedY, fbWidth, fbHeight};
  const auto place = [this, &at] {
    MoveThenResize(at);
    return CoverEnd{at};
  };
  if (resizedShown)
    ChangeUnderCover(at, frame, frame, [&place](bool) { return place(); });
  else
    place();
  if (!shown) ShowWithPicture(at);
  TouchAll();
}

void SdlPlatform::ShowWithPicture(const SDL_Rect& at) {
  // The X server paints a window's background as it maps it, in the same step: with the picture
  // there, no frame of the window shows anything else first (its fill, the desktop beneath).
  if (EnsureFramebuffer() && SetBackgroundPicture(handles, frame)) backgroundPicture.set = true;
  Map();
  // A window manager maps it when it gets to it, after this returns.
  if (backgroundPicture.set) HoldBackground(at);
}

void SdlPlatform::Map() {
  mapAsked = true;
  // SDL's show waits until the window is mapped, and a window manager that hangs never maps it:
  // no close signal would be taken meanwhile. Where a manager maps it, the map is only asked,
  // and SDL learns of it from the manager's map among its events.
  if (!MapThroughManager(handles)) SDL_ShowWindow(window);
}

bool SdlPlatform::ChangeUnderCover(const SDL_Rect& at, SDL_Surface* picture, SDL_Surface* background,
                                   const std::function<CoverEnd(bool covered)>& change) {
  // A window manager applies a new size and a new place as separate requests and may show the
  // window between them (the old picture at the new place, or in a corner of the new size), and
  // a hidden window would leave the desktop bare meanwhile. A cover showing the picture to come
  // hides those steps; the window itself stays, so whatever follows it on the desktop keeps it.
  const bool covered = picture && cover.Show(handles, at, picture, background);
  if (covered) backgroundPicture.set = true;
  const CoverEnd end = change(covered);
  bool placed = false;
  if (covered) {
    if (end.background) SetBackgroundPicture(handles, end.background);
    // Bounded: a window manager that never places the window costs a moment, not the game. The X
    // server paints what the cover leaves with the window's background, the picture drawn for it.
    placed = WaitUntilShownAt(handles, end.at, 500);
    cover.Hide();
  }
  // The server painted the window as the cover went; a window manager that has not placed it yet
  // still shows it, so the picture stays until it has.
  if (placed)
    PlainBackground();
  else if (backgroundPicture.set)
    HoldBackground(end.at);
  return covered;
}

void SdlPlatform::MoveThenResize(const SDL_Rect& to) {
  SDL_SetWindowPosition(window, to.x, to.y);
  SDL_SetWindowSize(window, to.w, to.h);
}

void SdlPlatform::HoldBackground(const SDL_Rect& at) {
  backgroundPicture.held = true;
  backgroundPicture.at = at;
  backgroundPicture.since = SDL_GetTicks();
}

void SdlPlatform::ReleaseHeldBackground() {
  if (!backgroundPicture.held) return;
  // A window manager that puts the window somewhere else is not waited for past this.
  constexpr Uint32 kLongestHoldMs = 5000;
  const bool placed = WaitUntilShownAt(handles, backgroundPicture.at, 0);
  if (!placed && SDL_GetTicks() - backgroundPicture.since < kLongestHoldMs) return;
  PlainBackground();
}

void SdlPlatform::PlainBackground() {
  backgroundPicture.held = false;
  if (backgroundPicture.set) SetBackgroundColour(handles, isFullScreen ? 0 : static_cast<uint32_t>(background));
  backgroundPicture.set = false;
}

SDL_Surface* SdlPlatform::ScaledPicture(const SDL_Rect& display) {
  if (!EnsureFramebuffer()) return nullptr;
  // The picture scaled over the display as a whole present leaves it, black beside it.
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, display.w, display.h, 32, frame->format->format);
  if (!scaled) return nullptr;
  SDL_FillRect(scaled, nullptr, 0);
  ScaleArea(FullScreenScale::Fit(fbWidth, fbHeight, display.w, display.h), static_cast<const uint8_t*>(frame->pixels),
            frame->pitch, 0, 0, fbWidth, fbHeight, static_cast<uint8_t*>(scaled->pixels), scaled->pitch, display.w,
            display.h);
  return scaled;
}

void SdlPlatform::Minimise() {
  if (window && !DisplayLost()) SDL_MinimizeWindow(window);
}

void SdlPlatform::Restore() {
  if (window && !DisplayLost()) SDL_RestoreWindow(window);
}

void SdlPlatform::DestroyWindow() {
  if (window && !DisplayLost()) {
    cover.Destroy();
    SDL_DestroyWindow(window);
  }
  handles = XHandles{};
  mapAsked = false;
  cover.Forget();
  backgroundPicture = BackgroundPicture{};
  if (frame) SDL_FreeSurface(frame);
  window = nullptr;
  frame = nullptr;
  placementPending = false;
  pending.clear();
  wholePending = false;
  queue.clear();
}

uint32_t SdlPlatform::NowMs() { return SDL_GetTicks(); }

void SdlPlatform::Pump() {
  if (DisplayLost()) return;
  events.SetView(fbWidth, fbHeight, isFullScreen, Scale());
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl))
    if (events.Translate(sdl, queue)) TouchAll();
}

bool SdlPlatform::PollEvent(Event& event) {
  // Right after a wait that found nothing SDL has just looked, and the next wait looks first:
  // a still screen then costs one look at the display connection per tick, not two.
  if (queue.empty() && !justWaited) Pump();
  justWaited = false;
  if (queue.empty()) {
    Flush();
    return false;
  }
  event = queue.front();
  queue.pop_front();
  return true;
}

void SdlPlatform::WaitForEvent(int timeoutMs) {
  Flush();
  if (!queue.empty() || DisplayLost()) return;
  SDL_Event sdl;
  if (WaitEventTimeout(sdl, std::max(timeoutMs, 0))) {
    events.SetView(fbWidth, fbHeight, isFullScreen, Scale());
    if (events.Translate(sdl, queue)) TouchAll();
    Pump();
  } else {
    justWaited = true;
  }
}

int SdlPlatform::Modifiers() { return ModifiersOf(SDL_GetModState()); }

FullScreenScale SdlPlatform::Scale() const {
  int ww = fbWidth, wh = fbHeight;
  // The size the window really has now, not the one asked for: without a window manager a
  // full-screen request may leave it as it was.
  if (isFullScreen && window) SDL_GetWindowSize(window, &ww, &wh);
  if (ww <= 0 || wh <= 0) ww = fbWidth, wh = fbHeight;
  return FullScreenScale::Fit(fbWidth, fbHeight, ww, wh);
}

void SdlPlatform::ToClient(int& x, int& y) const {
  const FullScreenScale scale = Scale();
  if (scale.IsIdentity()) return;
  x = scale.x.ClientOf(x);
  y = scale.y.ClientOf(y);
}

void SdlPlatform::CursorClientPos(int& x, int& y) {
  if (DisplayLost()) return;
  int gx = 0, gy = 0;
  DesktopPointer(handles, gx, gy);
  if (isFullScreen && window) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x = gx - wx;
    y = gy - wy;
    ToClient(x, y);
    return;
  }
  x = gx - placedX;
  y = gy - placedY;
}

void SdlPlatform::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (initialised && !DisplayLost() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 1024;
    height = 768;
  }
}

bool SdlPlatform::Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight, int srcLeft,
                          int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) {
  if (!window || !bottomRow || !EnsureFramebuffer()) return false;
  PresentArea area;
  if (!ClipPresent(pictureWidth, pictureHeight, srcLeft, srcTop, srcWidth, srcHeight, dstX, dstY, fbWidth, fbHeight,
                   area))
    return true;
  ConvertArea(bottomRow, stride, pictureHeight, area, dstX, dstY, static_cast<uint8_t*>(frame->pixels), frame->pitch);
  Touch(SDL_Rect{dstX + area.left, dstY + area.top, area.right - area.left, area.bottom - area.top});
  return true;
}

void SdlPlatform::Flush() {
  if (window && placementPending && !DisplayLost()) PlaceWindow();
  if (backgroundPicture.held && !DisplayLost()) ReleaseHeldBackground();
  if (!window || !frame || (!wholePending && pending.empty()) || DisplayLost()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    pending.clear();
    wholePending = false;
    return;
  }
  if (wholePending) pending.assign(1, SDL_Rect{0, 0, fbWidth, fbHeight});
  std::vector<SDL_Rect> sent;
  sent.reserve(pending.size());
  const FullScreenScale scale = Scale();
  if (scale.IsIdentity()) {
    for (SDL_Rect area : pending) {
      SDL_Rect at = area;
      SDL_BlitSurface(frame, &area, surface, &at);  // clips at to the window
      if (at.w > 0 && at.h > 0) sent.push_back(at);
    }
  } else {
    if (wholePending) SDL_FillRect(surface, nullptr, 0);  // the bands around the scaled picture
    // Every area through the one mapping of the whole picture, so no area samples other client
    // pixels than a whole present or writes over the window pixels beside it.
    SDL_Surface* target = surface;
    if (surface->format->format != frame->format->format)
      target = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, frame->format->format);
    const bool locked = target && SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    if (target && (!SDL_MUSTLOCK(target) || locked)) {
      for (const SDL_Rect& area : pending) {
        const WindowArea at = ScaleArea(scale, static_cast<const uint8_t*>(frame->pixels), frame->pitch, area.x,
                                        area.y, area.w, area.h, static_cast<uint8_t*>(target->pixels),
                                        target->pitch, target->w, target->h);
        if (at.w > 0 && at.h > 0) sent.push_back(SDL_Rect{at.x, at.y, at.w, at.h});
      }
    }
    // The bands go with a whole present: the display keeps whatever stood there before (the old
    // window's picture, a window manager's frame) until they are sent.
    if (wholePending) sent.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    if (locked) SDL_UnlockSurface(target);
    if (target && target != surface) {
      // A window of another pixel format: the scaled areas converted one to one.
      for (SDL_Rect r : sent) {
        SDL_Rect at = r;
        SDL_BlitSurface(target, &r, surface, &at);
      }
      SDL_FreeSurface(target);
    }
  }
  pending.clear();
  wholePending = false;
  for (const SDL_Rect& r : sent) sentPixels += static_cast<long long>(r.w) * r.h;
  if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
}

bool SdlPlatform::EnterFullScreen() {
  if (!window || DisplayLost()) return false;
  if (isFullScreen) return true;
  if (placementPending) PlaceWindow();
  SDL_Rect display{0, 0, 0, 0};
  int index = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0 || display.w <= 0 || display.h <= 0) return false;
  // The display is first seen with the scaled picture over it, never the old window moved to
  // its corner nor a blank display.
  SDL_Surface* scaled = ScaledPicture(display);
  bool refused = false;
  const bool covered = ChangeUnderCover(display, scaled, scaled, [this, &display, &refused](bool covered) {
    // Without a cover, what the window grows by is painted black by the X server at once, not
    // left showing the old picture or a window manager's frame until the first scaled present.
    if (!covered) SetBackgroundColour(handles, 0);
    // SDL puts the pointer back at its old place in the window as the switch ends, though the
    // window then stands elsewhere, unless it has seen the pointer leave: the cover's leave is
    // read before the switch.
    Pump();
    // The window covers the display by its own geometry, which needs no window manager; the
    // full-screen state then asks one, where there is one, to put it above its panels.
    MoveThenResize(display);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      isFullScreen = true;
      return CoverEnd{display};
    }
    refused = true;
    SDL_SetWindowFullscreen(window, 0);
    const SDL_Rect placed{placedX, placedY, fbWidth, fbHeight};
    MoveThenResize(placed);
    // Back at its place, the window is painted with its own picture again, not the scaled one.
    return CoverEnd{SDL_Rect{placedX, placedY, fbWidth, fbHeight}, frame};
  });
  if (scaled) SDL_FreeSurface(scaled);
  if (refused) {
    if (covered) TouchAll();
    return false;
  }
  Pump();
  TouchAll();
  Flush();
  return true;
}

void SdlPlatform::LeaveFullScreen() {
  if (!window || !isFullScreen || DisplayLost()) return;
  // A window manager shrinks a window and moves it in separate steps, the picture standing in
  // the display's corner or spread from the window's place between them. A cover of the scaled
  // picture as it stands hides the steps, the window's background its own picture meanwhile: as
  // the cover goes, the window stands at its place over the desktop.
  SDL_Rect shown{0, 0, 0, 0};
  SDL_GetWindowPosition(window, &shown.x, &shown.y);
  SDL_GetWindowSize(window, &shown.w, &shown.h);
  SDL_Surface* scaled = shown.w > 0 && shown.h > 0 ? ScaledPicture(shown) : nullptr;
  isFullScreen = false;
  const SDL_Rect placed{placedX, placedY, fbWidth, fbHeight};
  ChangeUnderCover(shown, scaled, frame, [this, &placed](bool) {
    // As on entering: the cover's leave read first keeps SDL from putting the pointer back at
    // its old place in the window once the window stands elsewhere.
    Pump();
    SDL_SetWindowFullscreen(window, 0);
    MoveThenResize(placed);
    return CoverEnd{placed};
  });
  if (scaled) SDL_FreeSurface(scaled);
  TouchAll();
}

bool SdlPlatform::ClipboardText(std::string& out) {
  if (!initialised || DisplayLost() || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  out = vortaline::Utf8ToCp1252(text);
  SDL_free(text);
  return true;
}

void SdlPlatform::MessageBox(const char* caption, const char* text) {
  // The caller has printed the text; this is the desktop's copy of it.
  if (DisplayLost()) return;
  // SDL's box is as wide as its longest line, so long ones are broken. It gets no parent: with no
  // window manager SDL puts a box of a parent at twice the parent's offset, off to the right,
  // and one without a parent in the screen's middle.
  const std::string title = vortaline::Cp1252ToUtf8(caption ? caption : "");
  const std::string utf8 = vortaline::Cp1252ToUtf8(WrapBoxText(text ? text : ""));
  ChildProcesses::ShowErrorBox(title, utf8);
}

bool SdlPlatform::OpenUrl(const char* url) {
  children.Reap();
  return IsWebAddress(url) && children.OpenAddress(url);
}

bool SdlPlatform::WaitEventTimeout(SDL_Event& sdl, int timeoutMs) {
  // SDL's own wait, when an event comes in during it, sends the window a message through a second
  // connection to the display, to wake itself. At an exit right after such an event the server
  // may read that message after the window has gone, and refuses it. The display's own connection
  // is waited on here instead, which sends nothing.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return SDL_PollEvent(&sdl) == 1;
  const int woken = WaitForDisplayInput(handles, timeoutMs);
  if (woken < 0) return SDL_WaitEventTimeout(&sdl, timeoutMs) == 1;
  return woken > 0 && SDL_PollEvent(&sdl) == 1;
}

bool SdlPlatform::ReadFramebuffer(std::vector<uint32_t>& out, int& width, int& height) const {
  if (!frame) return false;
  width = fbWidth;
  height = fbHeight;
  out.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * width], static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch,
                static_cast<size_t>(width) * 4);
  return true;
}

bool SdlPlatform::ReadWindow(std::vector<uint32_t>& out, int& width, int& height) const {
  SDL_Surface* surface = window && !DisplayLost() ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return false;
  SDL_Surface* copy = surface->format->format == SDL_PIXELFORMAT_RGB888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
  if (!copy) return false;
  width = copy->w;
  height = copy->h;
  out.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * width], static_cast<const uint8_t*>(copy->pixels) + y * copy->pitch,
                static_cast<size_t>(width) * 4);
  if (copy != surface) SDL_FreeSurface(copy);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return true;
}

}  // namespace platform
