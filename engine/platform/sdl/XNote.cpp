#include "engine/platform/sdl/XNote.h"

#ifdef VORTALINE_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace platform {

XNote ReadXNote(const SDL_Event& event, unsigned long window) {
  XNote note;
#ifdef VORTALINE_HAVE_X11
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return note;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  // An extension's event (the pointer's own moves come so) holds no window where others do.
  if (x.type == GenericEvent) return note;
  if (x.type == ConfigureNotify && x.xconfigure.window == window) {
    // Under a window manager the window stands in its frame: its place is the frame's, its size
    // its own.
    note.kind = XNote::Configure;
    note.width = x.xconfigure.width;
    note.height = x.xconfigure.height;
  } else if (x.type == LeaveNotify && x.xcrossing.window == window) {
    note.kind = XNote::Leave;
    note.x = x.xcrossing.x;
    note.y = x.xcrossing.y;
  }
#else
  (void)event;
  (void)window;
#endif
  return note;
}

void ReportXEvents() {
#ifdef VORTALINE_HAVE_X11
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

}  // namespace platform
