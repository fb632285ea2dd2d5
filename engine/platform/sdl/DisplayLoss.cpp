#include "engine/platform/sdl/DisplayLoss.h"

#include <unistd.h>

#include <cstdio>

#ifdef VORTALINE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

volatile bool lost = false;
volatile bool quietChild = false;
const char* (*savedBeforeExit)() = nullptr;
int savedExitCode = 1;

#ifdef VORTALINE_HAVE_X11
int OnLostConnection(Display*) {
  // A second loss met while saving ends at once.
  if (lost || quietChild) _exit(savedExitCode);
  lost = true;
  const char* done = savedBeforeExit ? savedBeforeExit() : nullptr;
  std::fprintf(stderr, "Vortaline: the connection to the display was lost; %s\n", done ? done : "the program ends");
  std::fflush(nullptr);
  _exit(savedExitCode);
}

// A request the server refused (a window already gone as SDL tidies up, say) leaves the
// connection as it was; Xlib's own handler would end the program with 1, the code of a lost
// display, in place of the one the game decided.
int OnProtocolError(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "Vortaline: the display refused a request (%s, request %d.%d); passed over\n", text,
               error->request_code, error->minor_code);
  return 0;
}
#endif

}  // namespace

void WatchForDisplayLoss(const char* (*beforeExit)(), int exitCode) {
  savedBeforeExit = beforeExit;
  savedExitCode = exitCode;
#ifdef VORTALINE_HAVE_X11
  XSetIOErrorHandler(OnLostConnection);
  XSetErrorHandler(OnProtocolError);
#endif
}

bool DisplayLost() { return lost; }

void EndQuietlyAtDisplayLoss() { quietChild = true; }

}  // namespace platform
