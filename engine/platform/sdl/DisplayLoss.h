// The X server going away under the game (a logout, a server killed or crashed) is reported by
// Xlib from deep inside whatever SDL call met it, and Xlib then exits; the static clean-up after
// that waits on the dead connection for ever, spinning, and the game in progress is lost. Instead
// the loss is noted, the program saves, and the process ends. Kept apart from the backend because
// the X headers define names (None, Status, Bool) that clash with ordinary code.
#pragma once

namespace platform {

// Installs the handler for the display connections Xlib opens: on a loss, beforeExit (may be
// null) runs once and says what it did, for the one line that tells of the loss; then the
// process ends with exitCode, without the static clean-up, which would touch the display. A
// request the display refuses is logged and passed over. Does nothing when the program is built
// without the X library.
void WatchForDisplayLoss(const char* (*beforeExit)(), int exitCode);

// True once the display connection is gone; the backend then calls nothing of the display.
bool DisplayLost();

// For a child forked to show a message box: a loss there ends the child at once, silently and
// without the save, which are the game's own to do; the box's failure tells the game.
void EndQuietlyAtDisplayLoss();

}  // namespace platform
