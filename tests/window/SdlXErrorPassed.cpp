// The real backend under a real (virtual) X display: a request the server refuses, as an event
// sent to a window that is already gone, is logged and passed over; Xlib's own handler would
// end the program there with 1.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/sdl/SdlPlatform.h"

int main() {
  platform::SdlPlatform sdl;
  if (!sdl.Init() || !sdl.CreateWindow("refused", 200, 100, 0)) return 1;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  // What the handler says goes to a pipe, read back below.
  int log[2];
  if (pipe(log) != 0) return std::perror("pipe"), 1;
  fcntl(log[0], F_SETFL, O_NONBLOCK);
  const int savedStderr = dup(2);
  dup2(log[1], 2);
  std::printf("sending an event to a window that is gone\n");
  std::fflush(stdout);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 32;
  const Window gone = 0x7FFFFF;  // no client is given ids this low
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  dup2(savedStderr, 2);
  char buffer[512];
  const ssize_t got = read(log[0], buffer, sizeof buffer - 1);
  const std::string said = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
  XCloseDisplay(display);
  if (said.find("refused a request") == std::string::npos || said.find("BadWindow") == std::string::npos) {
    std::fprintf(stderr, "the refused request left no line naming it, but: '%s'\n", said.c_str());
    return 1;
  }
  std::printf("the refused request was passed over, saying: %s", said.c_str());
  return 0;
}
