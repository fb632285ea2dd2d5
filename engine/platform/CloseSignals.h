// The signals that ask a program to end (SIGTERM and SIGINT; SIGHUP from a closed terminal or a
// logout; SIGQUIT) become the window's close request, so the game saves and ends as its own
// close does. The handler only notes the signal; the frame loop takes the note. A signal that
// comes during the closing save is noted and changes nothing. Until the save has been read there
// is nothing to keep, and a start may wait on a display that never answers: a signal then ends
// the program at once.
#pragma once

namespace platform {

// Installs the handler for the four signals. Must come before SDL starts its video, which then
// leaves a handler already there in place.
void CatchCloseSignals();

// The signal noted since the last call, or 0; the note is cleared.
int TakeCloseSignal();

// Whether the session's save has been read (or found missing); false at the program's start.
// While false a close signal ends the program at once with 128 + its number, as the signal's own
// action would, writing nothing; from true on it is only noted.
void SetSaveRead(bool read);

// A modal box runs a loop of its own that never takes the note, so while one is up a close
// signal ends the program at once, with 128 + its number, as the signal's own action would; a
// signal noted before the box goes up ends it there. What there is to keep is saved before any
// box is shown (or cannot be saved at all: no folder, another copy's folder, a failed write).
void EnterModalBox();
void LeaveModalBox();

}  // namespace platform
