#include "engine/platform/sdl/SdlPlatform.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "engine/core/CodePage.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/platform/sdl/SdlPointer.h"

extern char** environ;

namespace platform {
SdlPlatform::~SdlPlatform() {
  DestroyWindow();
  ReapChildren();
  if (initialised) SDL_Quit();
}

bool SdlPlatform::Init() {
  if (initialised) return true;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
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
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  SDL_GetWindowPosition(window, &placedX, &placedY);
  ResizeFramebuffer(width, height);
  SDL_StartTextInput();
  return true;
}

void SdlPlatform::ResizeFramebuffer(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == fbWidth && height == fbHeight && texture) return;
  std::vector<uint32_t> next(static_cast<size_t>(width) * height, static_cast<uint32_t>(background));
  for (int y = 0; y < std::min(height, fbHeight); ++y)
    std::copy_n(&framebuffer[static_cast<size_t>(y) * fbWidth], std::min(width, fbWidth),
                &next[static_cast<size_t>(y) * width]);
  framebuffer.swap(next);
  fbWidth = width;
  fbHeight = height;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, fbWidth, fbHeight);
  SDL_RenderSetLogicalSize(renderer, fbWidth, fbHeight);
  dirty = true;
}

void SdlPlatform::ShowWindow() {
  if (!window) return;
  SDL_ShowWindow(window);
  Event shown;
  shown.type = Event::Shown;
  queue.push_back(shown);
  dirty = true;
}

void SdlPlatform::SetWindowRect(int x, int y, int width, int height) {
  if (!window) return;
  placedX = x;
  placedY = y;
  if (!isFullScreen) {
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
  }
  ResizeFramebuffer(width, height);
  SDL_ShowWindow(window);
  Flush();
}

void SdlPlatform::Minimise() {
  if (window) SDL_MinimizeWindow(window);
}

void SdlPlatform::Restore() {
  if (window) SDL_RestoreWindow(window);
}

void SdlPlatform::DestroyWindow() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  queue.clear();
}

uint32_t SdlPlatform::NowMs() { return SDL_GetTicks(); }

void SdlPlatform::Queue(const Event& event) {
  // Runs of moves collapse into the last one, so a fast mouse cannot starve the ticks.
  if (event.type == Event::MouseMove && !queue.empty() && queue.back().type == Event::MouseMove) {
    queue.back() = event;
    return;
  }
  queue.push_back(event);
}

void SdlPlatform::Translate(const SDL_Event& sdl) {
  Event e;
  switch (sdl.type) {
    case SDL_QUIT:
      e.type = Event::CloseRequest;
      Queue(e);
      break;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          e.type = Event::Paint;
          Queue(e);
          dirty = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e.type = Event::Activate;
          Queue(e);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          e.type = Event::Size;
          Queue(e);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e.type = Event::Size;
          e.w = fbWidth;
          e.h = fbHeight;
          Queue(e);
          dirty = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          e.type = Event::CloseRequest;
          Queue(e);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto held = static_cast<SDL_Keymod>(sdl.key.keysym.mod);
      bool down = sdl.type == SDL_KEYDOWN;
      // Also for keys without a number of their own: most punctuation has none.
      if (down) typedWith = held;
      int vk = VirtualKeyOf(sdl.key.keysym.sym, sdl.key.keysym.scancode);
      if (!vk) break;
      int mods = ModifiersOf(held);
      // Alt itself, keys under Alt and F10 are system keys, as the desktop has always sent them;
      // keys under AltGr are ordinary keys that type characters.
      bool system = IsSystemKey(vk, held);
      e.type = system ? (down ? Event::SysKeyDown : Event::SysKeyUp) : (down ? Event::KeyDown : Event::KeyUp);
      e.vk = vk;
      Queue(e);
      if (down && !system) {
        if (int ch = ControlCharOf(vk, mods)) {
          Event c;
          c.type = Event::Char;
          c.ch = ch;
          Queue(c);
        }
      }
      break;
    }
    case SDL_TEXTINPUT: {
      if (!TextArrives(typedWith)) break;
      for (unsigned char byte : vortaline::Utf8ToCp1252(sdl.text.text)) {
        if (byte < 32) continue;
        Event c;
        c.type = Event::Char;
        c.ch = byte;
        Queue(c);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      e.type = Event::MouseMove;
      e.x = sdl.motion.x;
      e.y = sdl.motion.y;
      Queue(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
      if (sdl.button.button == SDL_BUTTON_LEFT) {
        // The second press of a fast pair is a double-click, the third a press again.
        e.type = down ? ((sdl.button.clicks % 2 == 0) ? Event::LButtonDblClk : Event::LButtonDown) : Event::LButtonUp;
      } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
        e.type = down ? Event::RButtonDown : Event::RButtonUp;
      } else {
        break;
      }
      e.x = sdl.button.x;
      e.y = sdl.button.y;
      Queue(e);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::Pump() {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) Translate(sdl);
}

bool SdlPlatform::PollEvent(Event& event) {
  if (queue.empty()) Pump();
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
  if (!queue.empty()) return;
  SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0));
}

int SdlPlatform::Modifiers() { return ModifiersOf(SDL_GetModState()); }

void SdlPlatform::CursorClientPos(int& x, int& y) {
  int gx = 0, gy = 0;
  DesktopPointer(window, gx, gy);
  if (isFullScreen && window) {
    // The 800 x 600 picture is scaled onto the display; map the pointer back.
    int wx = 0, wy = 0, ww = 1, wh = 1;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    double scale = std::min(static_cast<double>(ww) / fbWidth, static_cast<double>(wh) / fbHeight);
    double offX = (ww - fbWidth * scale) / 2, offY = (wh - fbHeight * scale) / 2;
    x = static_cast<int>((gx - wx - offX) / scale);
    y = static_cast<int>((gy - wy - offY) / scale);
    return;
  }
  x = gx - placedX;
  y = gy - placedY;
}

void SdlPlatform::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (initialised && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 1024;
    height = 768;
  }
}

bool SdlPlatform::Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight, int srcLeft,
                          int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) {
  if (!window || !bottomRow) return false;
  int left = std::max(srcLeft, 0), top = std::max(srcTop, 0);
  int right = std::min(srcLeft + srcWidth, pictureWidth), bottom = std::min(srcTop + srcHeight, pictureHeight);
  left = std::max(left, -dstX);
  top = std::max(top, -dstY);
  right = std::min(right, fbWidth - dstX);
  bottom = std::min(bottom, fbHeight - dstY);
  for (int row = top; row < bottom; ++row) {
    const uint8_t* p = bottomRow + static_cast<ptrdiff_t>(pictureHeight - 1 - row) * stride + left * 3;
    uint32_t* out = &framebuffer[static_cast<size_t>(dstY + row) * fbWidth + dstX + left];
    for (int col = left; col < right; ++col, p += 3) *out++ = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
  dirty = true;
  return true;
}

void SdlPlatform::Flush() {
  if (!dirty || !renderer || !texture) return;
  dirty = false;
  SDL_UpdateTexture(texture, nullptr, framebuffer.data(), fbWidth * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

bool SdlPlatform::EnterFullScreen() {
  if (!window) return false;
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window, 0);
    return false;
  }
  isFullScreen = true;
  dirty = true;
  Flush();
  return true;
}

void SdlPlatform::LeaveFullScreen() {
  if (!window || !isFullScreen) return;
  SDL_SetWindowFullscreen(window, 0);
  isFullScreen = false;
  dirty = true;
}

bool SdlPlatform::ClipboardText(std::string& out) {
  if (!initialised || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  out = vortaline::Utf8ToCp1252(text);
  SDL_free(text);
  return true;
}

namespace {

// The game's pid while an error box is up. SDL shows the box from a forked child (or a helper it
// starts); such a child must not outlive a game that is killed meanwhile.
std::atomic<pid_t> boxOwner{0};

void TieBoxChildToGame() {
  const pid_t owner = boxOwner.load();
  if (owner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have died before the line above took effect.
  if (getppid() != owner) _exit(1);
}

}  // namespace

void SdlPlatform::MessageBox(const char* caption, const char* text) {
  static const bool tied = pthread_atfork(nullptr, nullptr, TieBoxChildToGame) == 0;
  (void)tied;
  // The caller has printed the text; this is the desktop's copy of it.
  std::string utf8 = vortaline::Cp1252ToUtf8(text ? text : "");
  boxOwner = getpid();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "", utf8.c_str(), window);
  boxOwner = 0;
}

bool SdlPlatform::OpenUrl(const char* url) {
  ReapChildren();
  if (!IsWebAddress(url)) return false;
  // The address is one argument of xdg-open; no shell ever sees it.
  char program[] = "xdg-open";
  std::string address(url);
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  children.push_back(pid);
  return true;
}

void SdlPlatform::ReapChildren() {
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
}

bool SdlPlatform::ReadFramebuffer(std::vector<uint32_t>& out, int& width, int& height) const {
  if (!renderer) return false;
  width = fbWidth;
  height = fbHeight;
  out.assign(static_cast<size_t>(width) * height, 0);
  // Read back what the renderer shows, not our copy, so the test sees the real path.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  if (outW != width || outH != height) {
    out = framebuffer;
    return true;
  }
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), width * 4) == 0;
}

}  // namespace platform
