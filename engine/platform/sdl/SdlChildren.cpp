#include "engine/platform/sdl/SdlChildren.h"

#include <SDL.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>

#include "engine/platform/sdl/DisplayLoss.h"

extern char** environ;

namespace platform {

namespace {

// The game's pid while an error box is up. SDL shows the box from a forked child (or a helper it
// starts); such a child must not outlive a game that is killed meanwhile, and must not save or
// speak for the game when the display goes while the box stands.
std::atomic<pid_t> boxOwner{0};

void TieBoxChildToGame() {
  const pid_t owner = boxOwner.load();
  if (owner == 0) return;
  EndQuietlyAtDisplayLoss();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have died before the line above took effect.
  if (getppid() != owner) _exit(1);
}

}  // namespace

void ChildProcesses::ShowErrorBox(const std::string& title, const std::string& text) {
  static const bool tied = pthread_atfork(nullptr, nullptr, TieBoxChildToGame) == 0;
  (void)tied;
  boxOwner = getpid();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
  boxOwner = 0;
}

bool ChildProcesses::OpenAddress(const std::string& address) {
  char program[] = "xdg-open";
  std::string argument(address);
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  started.push_back(pid);
  return true;
}

void ChildProcesses::Reap() {
  started.erase(std::remove_if(started.begin(), started.end(),
                               [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                started.end());
}

}  // namespace platform
