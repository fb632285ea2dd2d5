#include "engine/platform/CloseSignals.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t noted = 0;

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void NoteSignal(int number) { noted = number; }

}  // namespace

void CatchCloseSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteSignal;
  // A write of the save interrupted by a signal goes on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : kCloseSignals) sigaddset(&action.sa_mask, number);
  for (int number : kCloseSignals) sigaction(number, &action, nullptr);
}

int TakeCloseSignal() {
  const int number = noted;
  if (number != 0) noted = 0;
  return number;
}

}  // namespace platform
