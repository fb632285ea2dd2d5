#include "engine/platform/CloseSignals.h"

#include <unistd.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t noted = 0;
volatile std::sig_atomic_t boxOpen = 0;
volatile std::sig_atomic_t saveRead = 0;

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void NoteSignal(int number) {
  // Async-signal-safe: only flags are read, and _exit writes nothing of the program's.
  if (boxOpen || !saveRead) _exit(128 + number);
  noted = number;
}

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

void SetSaveRead(bool read) { saveRead = read ? 1 : 0; }

void EnterModalBox() {
  boxOpen = 1;
  // A signal that came before the flag was set would otherwise wait behind the box.
  const int number = noted;
  if (number != 0) _exit(128 + number);
}

void LeaveModalBox() { boxOpen = 0; }

}  // namespace platform
