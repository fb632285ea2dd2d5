// The real backend under a real (virtual) X display: a request the server refuses, as an event
// sent to a window that is already gone, is logged and passed over, while the window stands and
// after SDL has closed the display; Xlib's own handler would end the program there with 1.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// Sends an event to a window that is gone over the test's own connection and reads back what the
// handler said; false, with the reason, when no line names the refusal.
bool RefusalPassesOver(Display* display, const char* when) {
  int log[2];
  if (pipe(log) != 0) return std::perror("pipe"), false;
  fcntl(log[0], F_SETFL, O_NONBLOCK);
  std::printf("%s: sending an event to a window that is gone\n", when);
  std::fflush(stdout);
  const int savedStderr = dup(2);
  dup2(log[1], 2);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 32;
  const Window gone = 0x7FFFFF;  // no client is given ids this low
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  dup2(savedStderr, 2);
  close(savedStderr);
  close(log[1]);
  char buffer[512];
  const ssize_t got = read(log[0], buffer, sizeof buffer - 1);
  close(log[0]);
  const std::string said = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
  if (said.find("refused a request") == std::string::npos || said.find("BadWindow") == std::string::npos) {
    std::fprintf(stderr, "%s: the refused request left no line naming it, but: '%s'\n", when, said.c_str());
    return false;
  }
  std::printf("%s: passed over, saying: %s", when, said.c_str());
  return true;
}

}  // namespace

int main() {
  // Opened first and held to the end: the server resets when its last client goes, and would
  // then refuse a connection opened after SDL's have closed.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  bool passed = true;
  {
    platform::SdlPlatform sdl;
    if (!sdl.Init() || !sdl.CreateWindow("refused", 200, 100, 0)) return 1;
    passed = RefusalPassesOver(display, "while the window stands");
  }
  // SDL has closed the display: a refusal read as its last connections close, or in the static
  // clean-up, meets the handler SDL put back.
  passed = RefusalPassesOver(display, "after SDL closed the display") && passed;
  XCloseDisplay(display);
  return passed ? 0 : 1;
}
