// From manifest looks to drawing routines, and the check that what was drawn is what the
// manifest (and so every loader and test) expects.
#include "tools/assetgen/Art.h"

#include <algorithm>
#include <cstdlib>

#include "tools/assetgen/ArtRoutines.h"

namespace assetgen {

// Picks the drawing routine by exact, case-sensitive match on row.look. If the look is unknown,
// file is left untouched, error is set and the result is false. The "tab", "bridge" and "arrow"
// looks read row.arg as text, and "arrow" draws the up arrow only when the arg is exactly "up".
bool DrawClip(const ManifestRow& row, clipfile::File& file, std::string& error) {
  const std::string& look = row.look;
  // atoi gives 0 for an arg that does not start with a number, so a row like "ball" with an empty
  // or text arg draws index 0. The value is used only by the looks that take a number.
  const int n = std::atoi(row.arg.c_str());
  if (look == "intro") file = DrawIntro();
  else if (look == "digit") file = DrawDigit(n);
  else if (look == "backdrop") file = DrawBackdrop();
  else if (look == "squareboard") file = DrawSquareBoard();
  else if (look == "hexboard") file = DrawHexBoard();
  else if (look == "logo") file = DrawLogo(row);
  else if (look == "menu") file = DrawMenuButton(row);
  else if (look == "tab") file = DrawTab(row.arg, row.width);
  else if (look == "kind") file = DrawKindBox(n);
  else if (look == "ball") file = DrawBall(n);
  else if (look == "ballx") file = DrawLiftedBall(n);
  else if (look == "ballxx") file = DrawHighBall(n);
  else if (look == "small") file = DrawSmallBall(n);
  else if (look == "shadow") file = DrawShadow(n);
  else if (look == "portal") file = DrawPortal(n);
  else if (look == "bridge") file = DrawBridge(row.arg);
  else if (look == "demosign") file = DrawDemoSign();
  else if (look == "dialog") file = DrawDialog(row);
  else if (look == "button") file = DrawDialogButton(row);
  else if (look == "play") file = DrawPlayButton(row);
  else if (look == "caption") file = DrawCaption(row, false);
  else if (look == "lowcaption") file = DrawCaption(row, true);
  else if (look == "edit") file = DrawEdit();
  else if (look == "radio") file = DrawRadio();
  else if (look == "checkbox") file = DrawCheckBox();
  else if (look == "arrow") file = DrawArrow(row.arg == "up");
  else if (look == "slider") file = DrawSlider();
  else if (look == "track") file = DrawTrack();
  else {
    error = row.file + ": unknown look " + look;
    return false;
  }
  return true;
}

// Runs the checks in a fixed order and stops at the first mismatch. The error names the row's file
// and the failed check, e.g. "x.clip: frame count".
bool CheckClip(const ManifestRow& row, const clipfile::File& file, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = row.file + ": " + what;
    return false;
  };
  if (int(file.pictures.size()) != row.pictures) return fail("picture count");
  // The row's size is compared with the largest width and the largest height over all pictures,
  // which need not come from the same picture. With no pictures both stay 0.
  int width = 0, height = 0;
  for (const clipfile::Picture& picture : file.pictures) {
    if (picture.type != row.type) return fail("picture type");
    width = std::max(width, picture.width);
    height = std::max(height, picture.height);
  }
  if (width != row.width || height != row.height) return fail("size");
  // row.frames holds one expected frame count per sequence, so its length must equal the number of
  // sequences before it is indexed by s.
  if (file.sequences.size() != row.frames.size()) return fail("sequence count");
  for (size_t s = 0; s < file.sequences.size(); ++s) {
    const std::vector<clipfile::Frame>& frames = file.sequences[s].frames;
    if (int(frames.size()) != row.frames[s]) return fail("frame count");
    for (const clipfile::Frame& frame : frames) {
      if (frame.colourKey != row.colourKey) return fail("colour key");
      // Offsets are checked only for rows that ask for zero offsets; other rows may place frames
      // anywhere.
      if (row.zeroOffsets && (frame.offsetX != 0 || frame.offsetY != 0)) return fail("offset");
      if (frame.pictureIndex < 0 || frame.pictureIndex >= row.pictures) return fail("picture index");
      // A finishing frame would delete a board clip under the game's pointers.
      if (frame.action == 2) return fail("finish action");
    }
    // Only each sequence's last frame is compared against the row's expected action and both
    // parameters.
    const clipfile::Frame& last = frames.back();
    if (last.action != row.lastAction || last.param1 != row.lastParam1 || last.param2 != row.lastParam2)
      return fail("last frame action");
  }
  return true;
}

}  // namespace assetgen
