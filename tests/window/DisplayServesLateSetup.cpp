// The tests' private display serves a client whose connection setup is still to come when the
// last other client leaves, as a game started just after another one ended, or while a poller
// looks for its window, is on a busy machine. A server that resets then drops that connection,
// and the game says it cannot connect to a display that is there.
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A connection to local display number, the abstract socket first as Xlib tries it; -1 if none.
int ConnectTo(const std::string& number) {
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (const bool abstract : {true, false}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) return fd;
    close(fd);
  }
  return -1;
}

// Whether fd can be read (data or its end) within ms.
bool Readable(int fd, int ms) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, ms) == 1;
}

}  // namespace

int main() {
  const char* name = std::getenv("DISPLAY");
  if (!name || name[0] != ':') return std::fprintf(stderr, "DISPLAY names no local display\n"), 1;
  const std::string number = std::string(name + 1).substr(0, std::string(name + 1).find('.'));
  Display* running = XOpenDisplay(nullptr);
  if (!running) return std::fprintf(stderr, "no X display at %s\n", name), 1;
  const int late = ConnectTo(number);
  if (late < 0) return std::fprintf(stderr, "no socket of display %s takes a connection\n", name), 1;
  // Two round trips: the server has looked at its sockets since, and taken the late connection.
  XSync(running, False);
  XSync(running, False);
  XCloseDisplay(running);
  // A reset closes the late connection as soon as the server has seen the other one go.
  if (Readable(late, 1500)) {
    std::fprintf(stderr, "%s closed a connection whose setup had not come when its last client left\n", name);
    return 1;
  }
  // The setup of a client that sends no authorization: byte order, protocol 11.0, empty names.
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  unsigned char status = 0xFF;
  if (send(late, setup, sizeof setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof setup) || !Readable(late, 10000) ||
      read(late, &status, 1) != 1 || status != 1) {
    std::fprintf(stderr, "%s did not accept the late setup (status %d)\n", name, status);
    return 1;
  }
  close(late);
  std::printf("%s served a client whose setup came after its last other client left\n", name);
  return 0;
}
