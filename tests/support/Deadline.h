// Ends the test binary with its reason when a scope has not finished within 10 s: a read that
// waits on a FIFO would otherwise hang the suite.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace testsupport {

class Deadline {
 public:
  explicit Deadline(const char* reason)
      : watcher([this, reason] {
          std::unique_lock<std::mutex> lock(mutex);
          if (!done.wait_for(lock, std::chrono::seconds(10), [this] { return finished; })) {
            std::fprintf(stderr, "still blocked after 10 s: %s\n", reason);
            std::_Exit(1);
          }
        }) {}
  ~Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      finished = true;
    }
    done.notify_one();
    watcher.join();
  }

 private:
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread watcher;
};

}  // namespace testsupport
