// The real backend under a real (virtual) X display: a wait that an X event ends sends nothing to
// a window through another connection to the display. Such a request, still unread by the server
// when the window goes (an exit right after a key), is refused, and the refusal is said on stderr.
// The server is held by the test's own connection from the event until the window has gone, so a
// request the wait sent is read only then, every time.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/window/ShownWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(60);

// Whether thread `tid` of this process waits in poll(), and how: with a bound (the backend's wait
// for the display) or without one (a round trip, waiting for the server's answer).
enum class Poll { Elsewhere, Bounded, Unbounded };
Poll PollOf(pid_t tid) {
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  std::string number, fds, count, timeout;
  if (!(file >> number >> fds >> count >> timeout) || number != "7") return Poll::Elsewhere;
  // The bound is an int: -1 for none.
  return static_cast<int>(std::stoull(timeout, nullptr, 16)) == -1 ? Poll::Unbounded : Poll::Bounded;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main() {
  // The test's own connection, held to the end: the server resets when its last client goes.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  const Window root = DefaultRootWindow(display);
  XWarpPointer(display, None, root, 0, 0, 0, 0, 700, 500);
  XSync(display, False);
  // What the backend and SDL say on stderr, read once SDL has closed the display: a refusal of
  // a request on a connection SDL reads no more shows as it closes that connection.
  char logPath[] = "/tmp/sdl-wait-XXXXXX";
  const int log = mkstemp(logPath);
  if (log < 0) return std::perror("mkstemp"), 1;
  const int savedStderr = dup(2);
  dup2(log, 2);
  bool woken = false, held = true;
  {
    platform::SdlPlatform sdl;
    if (!sdl.Init() || !sdl.CreateWindow("wait", 200, 200, 0)) return 1;
    sdl.SetWindowRect(0, 0, 200, 200);
    sdl.ShowWindow();
    platform::Event event;
    const auto start = Clock::now();
    while (!ShownWindow(display) && Clock::now() - start < kLimit) {
      while (sdl.PollEvent(event)) {
      }
      sdl.WaitForEvent(5);
    }
    // A window of the test's own that SDL takes in after the backend's: SDL sends its wake-up
    // message to the window it took in last, and this one can go while the server is held.
    const Window target = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XSync(display, False);
    SDL_Window* taken = SDL_CreateWindowFrom(reinterpret_cast<void*>(target));
    while (sdl.PollEvent(event)) {
    }
    std::atomic<bool> returned{false};
    const pid_t waiter = getpid();
    std::thread holder([&] {
      const auto begin = Clock::now();
      const auto pause = std::chrono::milliseconds(1);
      while (PollOf(waiter) != Poll::Bounded && Clock::now() - begin < kLimit) std::this_thread::sleep_for(pause);
      // The pointer comes into the backend's window while the server reads the test alone, until
      // the wait is over or waits for an answer of the server (SDL's handling of the pointer's
      // coming asks for one).
      XGrabServer(display);
      XWarpPointer(display, None, root, 0, 0, 0, 0, 100, 100);
      XSync(display, False);
      while (!returned && PollOf(waiter) != Poll::Unbounded && Clock::now() - begin < kLimit)
        std::this_thread::sleep_for(pause);
      held = Clock::now() - begin < kLimit;
      XDestroyWindow(display, target);
      XUngrabServer(display);
      XSync(display, False);
    });
    sdl.WaitForEvent(static_cast<int>(std::chrono::milliseconds(kLimit).count()));
    returned = true;
    holder.join();
    while (sdl.PollEvent(event)) woken = woken || event.type == platform::Event::MouseMove;
    if (taken) SDL_DestroyWindow(taken);
  }
  dup2(savedStderr, 2);
  close(savedStderr);
  close(log);
  const std::string said = ReadAll(logPath);
  unlink(logPath);
  XCloseDisplay(display);
  if (!held) return std::fprintf(stderr, "the wait did not end while the server was held\n"), 1;
  if (!woken) return std::fprintf(stderr, "the wait ended without the pointer's move\n"), 1;
  // X_SendEvent is request 25.
  if (said.find("request 25.") != std::string::npos) {
    std::fprintf(stderr, "the wait sent an event through another connection, refused once the window was gone:\n%s",
                 said.c_str());
    return 1;
  }
  std::printf("the wait ended at the pointer's move and sent nothing through another connection\n");
  return 0;
}
