// The layout the three confirmation dialogs share: OK and Cancel standing on one baseline,
// mirrored about the middle, over a background at the top left.
#pragma once

class AFramedWnd;
class OClip;
class OClipButton;

// Loads "clp/but_ok.clp", "clp/but_cancel.clp" and the background file into the given clips,
// makes them the dialog's buttons and background, runs the base Init and places them. True.
bool InitConfirmation(AFramedWnd& dialog, OClipButton* ok, OClipButton* cancel, OClip* background,
                      const char* backgroundFile, int baseline);
