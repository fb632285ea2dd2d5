// The signals that ask a program to end (SIGTERM and SIGINT; SIGHUP from a closed terminal or a
// logout; SIGQUIT) become the window's close request, so the game saves and ends as its own
// close does. The handler only notes the signal; the frame loop takes the note. A signal that
// comes during the closing save is noted and changes nothing.
#pragma once

namespace platform {

// Installs the handler for the four signals. Must come before SDL starts its video, which then
// leaves a handler already there in place.
void CatchCloseSignals();

// The signal noted since the last call, or 0; the note is cleared.
int TakeCloseSignal();

}  // namespace platform
