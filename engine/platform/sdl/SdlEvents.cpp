#include "engine/platform/sdl/SdlEvents.h"

#include "engine/core/CodePage.h"
#include "engine/platform/sdl/SdlKeys.h"

namespace platform {

void SdlEvents::FollowX(unsigned long xWindow, int windowWidth, int windowHeight) {
  followX = true;
  window = xWindow;
  width = windowWidth;
  height = windowHeight;
  scaled = false;
  leavePending = false;
  ReportXEvents();
}

void SdlEvents::SetView(int viewWidth, int viewHeight, bool viewFullScreen, const FullScreenScale& viewNow) {
  clientWidth = viewWidth;
  clientHeight = viewHeight;
  fullScreen = viewFullScreen;
  now = viewNow;
}

void SdlEvents::Note(const XNote& note) {
  // Whatever SDL makes of the leave comes before the next raw event.
  leavePending = false;
  switch (note.kind) {
    case XNote::Configure:
      // A size is shown as the mode asked for by the time it is read: a full-screen window is
      // given its size after the request, and a window leaving full screen keeps the scaled
      // picture until it has its own size again. A new place alone changes nothing.
      if (note.width == width && note.height == height) break;
      width = note.width;
      height = note.height;
      scaled = fullScreen;
      break;
    case XNote::Leave:
      leavePending = true;
      leaveX = note.x;
      leaveY = note.y;
      break;
    case XNote::Other:
      break;
  }
}

FullScreenScale SdlEvents::Geometry() const {
  if (!followX) return now;
  // SDL's own idea of the window is the one asked for last, not the one the event was made in.
  if (!scaled) return FullScreenScale::Fit(clientWidth, clientHeight, clientWidth, clientHeight);
  return FullScreenScale::Fit(clientWidth, clientHeight, width, height);
}

void SdlEvents::Queue(const Event& event, std::deque<Event>& queue) const {
  // Runs of moves collapse into the last one, so a fast mouse cannot starve the ticks.
  if (event.type == Event::MouseMove && !queue.empty() && queue.back().type == Event::MouseMove) {
    queue.back() = event;
    return;
  }
  queue.push_back(event);
}

void SdlEvents::QueuePointer(Event::Type type, int x, int y, std::deque<Event>& queue) const {
  const FullScreenScale scale = Geometry();
  Event e;
  e.type = type;
  e.x = scale.x.ClientOf(x);
  e.y = scale.y.ClientOf(y);
  Queue(e, queue);
}

bool SdlEvents::Translate(const SDL_Event& sdl, std::deque<Event>& queue) {
  Event e;
  bool whole = false;
  switch (sdl.type) {
    case SDL_SYSWMEVENT:
      if (followX) Note(ReadXNote(sdl, window));
      break;
    case SDL_QUIT:
      e.type = Event::CloseRequest;
      Queue(e, queue);
      break;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          e.type = Event::Paint;
          Queue(e, queue);
          whole = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e.type = Event::Activate;
          Queue(e, queue);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          e.type = Event::Size;
          Queue(e, queue);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e.type = Event::Size;
          e.w = clientWidth;
          e.h = clientHeight;
          Queue(e, queue);
          whole = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          e.type = Event::CloseRequest;
          Queue(e, queue);
          break;
        case SDL_WINDOWEVENT_LEAVE: {
          // The engine hears of a pointer that left only by a move to where it went; SDL reports
          // none outside the window, so the last move it saw would keep its look lit.
          if (leavePending) {
            leavePending = false;
            // Crossed inside: the window was covered or went from under a pointer that stood
            // still, so the pointer is where the last move put it.
            if (leaveX >= 0 && leaveY >= 0 && leaveX < width && leaveY < height) break;
            QueuePointer(Event::MouseMove, leaveX, leaveY, queue);
            break;
          }
          // No crossing says where: the pointer now, if it is outside.
          int x = 0, y = 0;
          if (pointerNow) pointerNow(x, y);
          if (x >= 0 && y >= 0 && x < clientWidth && y < clientHeight) break;
          e.type = Event::MouseMove;
          e.x = x;
          e.y = y;
          Queue(e, queue);
          break;
        }
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto held = static_cast<SDL_Keymod>(sdl.key.keysym.mod);
      bool down = sdl.type == SDL_KEYDOWN;
      // Also for keys without a number of their own: most punctuation has none. A modifier
      // pressed after a key, before that key's text arrives, types nothing and judges nothing.
      if (down && !IsModifierKey(sdl.key.keysym.sym)) typedWith = held;
      int vk = VirtualKeyOf(sdl.key.keysym.sym, sdl.key.keysym.scancode);
      if (!vk) break;
      int mods = ModifiersOf(held);
      // Alt itself, keys under Alt and F10 are system keys, as the desktop has always sent them;
      // keys under AltGr are ordinary keys that type characters.
      bool system = IsSystemKey(vk, held);
      e.type = system ? (down ? Event::SysKeyDown : Event::SysKeyUp) : (down ? Event::KeyDown : Event::KeyUp);
      e.vk = vk;
      Queue(e, queue);
      if (down && !system) {
        if (int ch = ControlCharOf(vk, mods)) {
          Event c;
          c.type = Event::Char;
          c.ch = ch;
          Queue(c, queue);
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
        Queue(c, queue);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL's copy of the leave's point, made before its leave and held inside the size SDL last
      // asked for, which after a switch is not the window's: told by the leave, if at all.
      if (leavePending) break;
      QueuePointer(Event::MouseMove, sdl.motion.x, sdl.motion.y, queue);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
      Event::Type type;
      if (sdl.button.button == SDL_BUTTON_LEFT) {
        // The second press of a fast pair is a double-click, the third a press again.
        type = down ? ((sdl.button.clicks % 2 == 0) ? Event::LButtonDblClk : Event::LButtonDown) : Event::LButtonUp;
      } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
        type = down ? Event::RButtonDown : Event::RButtonUp;
      } else {
        break;
      }
      QueuePointer(type, sdl.button.x, sdl.button.y, queue);
      break;
    }
    default:
      break;
  }
  return whole;
}

}  // namespace platform
