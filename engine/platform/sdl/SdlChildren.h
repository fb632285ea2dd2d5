// The processes the backend starts and answers for: the child SDL forks to show an error box,
// tied to the game, and the browser opened at an address, collected once they end.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class ChildProcesses {
 public:
  // Shows SDL's error box of `title` and `text` (UTF-8), without a parent, and returns once it is
  // answered. The child SDL forks for it dies with the game, and neither saves nor speaks for the
  // game when the display goes while it stands.
  static void ShowErrorBox(const std::string& title, const std::string& text);
  // Starts xdg-open with `address` as its one argument, no shell between; false where it cannot.
  bool OpenAddress(const std::string& address);
  // Collects the browsers started that have ended.
  void Reap();

 private:
  std::vector<pid_t> started;
};

}  // namespace platform
