#include "engine/platform/sdl/DisplayLoss.h"

#include <unistd.h>

#include <cstdio>

#ifdef VORTALINE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

volatile bool lost = false;
void (*savedBeforeExit)() = nullptr;
int savedExitCode = 1;

#ifdef VORTALINE_HAVE_X11
int OnLostConnection(Display*) {
  // A second loss met while saving ends at once.
  if (lost) _exit(savedExitCode);
  lost = true;
  std::fprintf(stderr, "Vortaline: the connection to the display was lost; the game is saved and ends\n");
  if (savedBeforeExit) savedBeforeExit();
  std::fflush(nullptr);
  _exit(savedExitCode);
}
#endif

}  // namespace

void WatchForDisplayLoss(void (*beforeExit)(), int exitCode) {
  savedBeforeExit = beforeExit;
  savedExitCode = exitCode;
#ifdef VORTALINE_HAVE_X11
  XSetIOErrorHandler(OnLostConnection);
#endif
}

bool DisplayLost() { return lost; }

}  // namespace platform
