// A message box's text laid out for a box drawn without a toolkit: the desktop box makes itself as
// wide as its longest line, so a long save path would push it past the screen's edge.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The widest line, in characters, a box is given: wide enough for the game's own sentences,
// narrow enough to stand whole on a small screen.
constexpr size_t kBoxColumns = 60;

// The text with every line longer than columns broken into lines of at most columns characters:
// at the last space (which goes) or after the last '/' that fits, so a path breaks between its
// folders; a run with neither is cut at columns. The text's own line breaks stay; columns 0
// leaves the text as it is.
std::string WrapBoxText(const std::string& text, size_t columns = kBoxColumns);

}  // namespace platform
