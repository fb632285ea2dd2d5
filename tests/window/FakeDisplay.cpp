// The real program against X servers of the test's own on the loopback.
// silent: a server that takes the connection and never answers (a server stopped, a dead SSH
// tunnel): the start waits on it, and each close signal must end the program at once with
// 128 + its number, writing nothing, leaving no process behind and no lock that would stop the
// next start.
// cut: the real display ($DISPLAY, an Xvfb) behind a relay that hands over the connection's
// set-up and then cuts it, so the display is lost before the save was read: the program must end
// with the lost display's code, writing nothing, and say that nothing was written.
// Usage: fake_display silent|cut GAME DATA
#include <arpa/inet.h>
#include <ftw.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/SaveFolderLock.h"

namespace {

// How long a start may take to connect: the window scripts' one limit, since a sanitized build
// on a machine with every core busy can take tens of seconds.
constexpr uint32_t kConnectLimitMs = 60000;

// Milliseconds of a monotonic clock.
long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Every entry under root with its kind, size, time and bytes, one line each.
std::string snapshot;
size_t rootLength = 0;
int Note(const char* path, const struct stat* st, int, FTW*) {
  snapshot += std::string(path + rootLength) + " " + std::to_string(st->st_mode) + " " + std::to_string(st->st_size) +
              " " + std::to_string(st->st_mtim.tv_sec) + "." + std::to_string(st->st_mtim.tv_nsec);
  if (S_ISREG(st->st_mode)) {
    std::ifstream in(path, std::ios::binary);
    snapshot += " " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  snapshot += "\n";
  return 0;
}
std::string Snapshot(const std::string& root) {
  snapshot.clear();
  rootLength = root.size();
  nftw(root.c_str(), Note, 16, FTW_PHYS);
  return snapshot;
}

// A TCP listener on the loopback whose port is an X display's (6000 + its number).
int Listen(int& display) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("listen");
    if (fd >= 0) close(fd);
    return -1;
  }
  display = ntohs(address.sin_port) - 6000;
  if (display < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True once fd can be read, within the deadline, while pid runs.
bool Readable(int fd, long long deadline, pid_t pid) {
  pollfd p{fd, POLLIN, 0};
  while (NowMs() < deadline) {
    const int got = poll(&p, 1, 50);
    if (got > 0) return true;
    if (got < 0 && errno != EINTR) return false;
    if (waitpid(pid, nullptr, WNOHANG | WNOWAIT) == pid) return false;
  }
  return false;
}

// True once pid has ended, within ms; its status in status.
bool Ended(pid_t pid, int ms, int& status) {
  const long long deadline = NowMs() + ms;
  do {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10000);
  } while (NowMs() < deadline);
  return false;
}

// A folder of the test's own with a home that holds an earlier session's save and lock file.
std::string NewHome() {
  char pattern[] = "/tmp/vortaline-fake-display-XXXXXX";
  if (!mkdtemp(pattern)) return std::perror("mkdtemp"), "";
  const std::string dir = pattern;
  const std::string saves = dir + "/home/share/vortaline";
  std::system(("mkdir -p '" + saves + "'").c_str());
  std::ofstream(saves + "/Vortal.dat") << "the player's save";
  std::ofstream(saves + "/Vortal.lock");
  return dir;
}

// Starts the game in dir, in a process group of its own, on display 127.0.0.1:display, its
// stderr in dir/err.log; -1 when it cannot be started.
pid_t StartGame(const char* game, const char* data, const std::string& dir, int display) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0 || !std::freopen("err.log", "w", stderr)) _exit(120);
    setenv("DISPLAY", ("127.0.0.1:" + std::to_string(display)).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("HOME", (dir + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/home/share").c_str(), 1);
    setenv("VORTALINE_DATA", data, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As display.sh gives every other game: without a session-bus address, SDL's start forks a
    // bus launcher, and in the sanitized build that child can block for ever in the allocator's
    // lock, held at the fork by the game's font thread, before the game ever connects.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
    execl(game, game, static_cast<char*>(nullptr));
    _exit(121);
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

// Ends whatever is left of the game's process group; false when something of it outlived it.
bool NothingLeft(pid_t pid, pid_t group) {
  int status = 0;
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  bool left = true;
  for (int tries = 0; tries < 100 && left; ++tries) {
    left = kill(-group, 0) == 0;
    if (left) usleep(10000);
  }
  if (left) kill(-group, SIGKILL);
  return !left;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One start against the silent server, ended by number; false with the reason said.
bool EndsAtOnce(const char* game, const char* data, int number) {
  const char* name = sigabbrev_np(number);
  const std::string dir = NewHome();
  if (dir.empty()) return false;
  const std::string saves = dir + "/home/share/vortaline";
  const std::string before = Snapshot(dir + "/home");
  int display = 0;
  const int listener = Listen(display);
  pid_t pid = listener >= 0 ? StartGame(game, data, dir, display) : -1;
  int client = -1, status = 0;
  std::string failure;
  if (pid < 0) failure = "the game could not be started";
  if (pid > 0) {
    const pid_t group = pid;
    // The start may take seconds in a sanitized build on a busy machine before it connects.
    if (!Readable(listener, NowMs() + kConnectLimitMs, pid)) {
      failure = "the game did not connect to the display within " + std::to_string(kConnectLimitMs / 1000) + " s";
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        failure = "the game ended before it connected to the display, status " + std::to_string(status);
      }
    } else if ((client = accept(listener, nullptr, nullptr)) < 0 || !Readable(client, NowMs() + 10000, pid)) {
      failure = "the game connected but asked nothing";
    } else {
      // It has asked for the connection's set-up and now waits for an answer that never comes.
      usleep(300000);
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        failure = "the game ended before the signal, status " + std::to_string(status);
      } else if (kill(pid, number), !Ended(pid, 5000, status)) {
        failure = "the game still waits on the display 5 s after the signal";
      } else {
        pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + number) {
          failure = "the game ended with status " + std::to_string(status) + ", not exit code " +
                    std::to_string(128 + number);
        } else if (const std::string after = Snapshot(dir + "/home"); after != before) {
          failure = "the game wrote in its home; before:\n" + before + "after:\n" + after;
        } else if (vortaline::SaveFolderLock next; next.Take(saves) != vortaline::SaveFolderLock::Taken) {
          failure = "the save folder stays locked for the next start";
        }
      }
    }
    if (!NothingLeft(pid, group) && failure.empty()) failure = "a process of the game's outlives it";
  }
  if (client >= 0) close(client);
  if (listener >= 0) close(listener);
  if (!failure.empty()) {
    std::printf("SIG%s: %s\n", name, failure.c_str());
    std::printf("its stderr:\n%s", Read(dir + "/err.log").c_str());
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  if (!failure.empty()) return false;
  std::printf("SIG%s: the waiting start ended at once with %d, writing nothing\n", name, 128 + number);
  return true;
}

// Reads exactly size bytes, within the deadline; false when the connection ends first.
bool ReadExactly(int fd, char* out, size_t size, long long deadline, pid_t pid) {
  for (size_t got = 0; got < size;) {
    if (!Readable(fd, deadline, pid)) return false;
    const ssize_t n = read(fd, out + got, size - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// A start on the real display behind a relay that cuts the connection right after its set-up.
bool LossBeforeTheReadWritesNothing(const char* game, const char* data) {
  const char* real = std::getenv("DISPLAY");
  if (!real || real[0] != ':') return std::printf("no local X display in DISPLAY\n"), false;
  const std::string dir = NewHome();
  if (dir.empty()) return false;
  const std::string before = Snapshot(dir + "/home");
  int display = 0;
  const int listener = Listen(display);
  pid_t pid = listener >= 0 ? StartGame(game, data, dir, display) : -1;
  int client = -1, server = -1, status = 0;
  std::string failure;
  if (pid < 0) failure = "the game could not be started";
  if (pid > 0) {
    const pid_t group = pid;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", real + 1);
    char request[4096], reply[65536];
    ssize_t asked = 0;
    if (!Readable(listener, NowMs() + kConnectLimitMs, pid) || (client = accept(listener, nullptr, nullptr)) < 0) {
      failure = "the game did not connect to the relay within " + std::to_string(kConnectLimitMs / 1000) + " s";
    } else if ((server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) < 0 ||
               connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      failure = std::string("the relay could not reach the display at ") + address.sun_path;
    } else if (!Readable(client, NowMs() + 10000, pid) || (asked = read(client, request, sizeof request)) <= 0 ||
               write(server, request, static_cast<size_t>(asked)) != asked) {
      failure = "the game asked nothing of the display";
    } else if (!ReadExactly(server, reply, 8, NowMs() + 10000, pid) || reply[0] != 1) {
      failure = "the display refused the connection's set-up";
    } else {
      // The set-up's reply: 8 bytes, then as many 4-byte units as bytes 6 and 7 say.
      const size_t rest = 4u * (static_cast<unsigned char>(reply[6]) | static_cast<unsigned char>(reply[7]) << 8);
      if (rest + 8 > sizeof reply || !ReadExactly(server, reply + 8, rest, NowMs() + 10000, pid) ||
          write(client, reply, rest + 8) != static_cast<ssize_t>(rest + 8)) {
        failure = "the set-up could not be handed over";
      } else {
        close(client);
        client = -1;
        if (!Ended(pid, 20000, status)) {
          failure = "the game still runs 20 s after its display went";
        } else {
          pid = -1;
          const std::string said = Read(dir + "/err.log");
          if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            failure = "the game ended with status " + std::to_string(status) + ", not exit code 1";
          } else if (said.find("connection to the display was lost") == std::string::npos ||
                     said.find("nothing was written") == std::string::npos || said.find("saved") != std::string::npos) {
            failure = "the line of the lost display does not say that nothing was written";
          } else if (const std::string after = Snapshot(dir + "/home"); after != before) {
            failure = "the game wrote in its home; before:\n" + before + "after:\n" + after;
          }
        }
      }
    }
    if (!NothingLeft(pid, group) && failure.empty()) failure = "a process of the game's outlives it";
  }
  for (int fd : {client, server, listener})
    if (fd >= 0) close(fd);
  const std::string said = Read(dir + "/err.log");
  std::system(("rm -rf '" + dir + "'").c_str());
  if (!failure.empty()) return std::printf("%s; its stderr:\n%s", failure.c_str(), said.c_str()), false;
  std::printf("a display lost before the save was read: exit code 1, nothing written, saying: %s", said.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "silent" && mode != "cut") return std::fprintf(stderr, "usage: %s silent|cut GAME DATA\n", argv[0]), 2;
  // The game starts in a folder of its own.
  char* game = realpath(argv[2], nullptr);
  char* data = realpath(argv[3], nullptr);
  if (!game || !data) return std::fprintf(stderr, "no game at %s or no data at %s\n", argv[2], argv[3]), 1;
  bool passed = true;
  if (mode == "silent") {
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) passed = EndsAtOnce(game, data, number) && passed;
  } else {
    passed = LossBeforeTheReadWritesNothing(game, data);
  }
  std::free(game);
  std::free(data);
  return passed ? 0 : 1;
}
