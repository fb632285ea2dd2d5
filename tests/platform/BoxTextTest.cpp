// The text of a desktop box broken into lines that keep the box within a small screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/platform/BoxText.h"

using platform::WrapBoxText;

namespace {

size_t LongestLine(const std::string& text) {
  std::istringstream lines(text);
  size_t longest = 0;
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  return longest;
}

// The text with its line breaks, and the spaces broken at, taken out.
std::string Joined(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\n' && c != ' ') out += c;
  return out;
}

TEST(BoxText, BreaksLongLinesAtSpacesOrAfterAFolderAndKeepsShortOnes) {
  struct Case {
    const char* what;
    std::string text;
    size_t columns;
    std::string expected;
  };
  const Case cases[] = {
      {"short lines stay", "The save file\n./Vortal.dat\nis damaged.", 20, "The save file\n./Vortal.dat\nis damaged."},
      {"a line of exactly the width stays", "abcd efgh", 9, "abcd efgh"},
      {"at the last space that fits; the space goes", "one two three four", 9, "one two\nthree\nfour"},
      {"spaces beside the break go with it", "one    two", 5, "one\ntwo"},
      {"a path after its last folder that fits", "/home/player/.local/share/vortaline/Vortal.dat", 20,
       "/home/player/.local/\nshare/vortaline/\nVortal.dat"},
      {"a leading slash alone is no break", "/abcdefghij", 5, "/abcd\nefghi\nj"},
      {"a slash at the width's end is a break", "abcd/efgh", 5, "abcd/\nefgh"},
      {"a run without space or slash is cut", "abcdefghijkl", 5, "abcde\nfghij\nkl"},
      {"the later of a space and a slash", "is at /a/bb/ccc", 11, "is at /a/\nbb/ccc"},
      {"the text's own empty lines stay", "a\n\nb\n", 5, "a\n\nb\n"},
      {"no width leaves the text", "one two three", 0, "one two three"},
      {"nothing stays nothing", "", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WrapBoxText(c.text, c.columns), c.expected);
  }
}

// The game's own long boxes: a save path of 96 characters and more, as a player's home folder
// can give, in the sentences the game says them in.
TEST(BoxText, TheGamesLongBoxesFitTheWidthAndLoseNoCharacter) {
  const std::string path =
      "/home/a-player-with-a-long-name/.local/share/games-kept-on-a-second-disk/saves/vortaline/Vortal.dat";
  ASSERT_GE(path.size(), 96u);
  const std::string texts[] = {
      "The save file\n" + path + "\nis damaged or was written with another key.\nThe game starts afresh. "
      "The file is kept:\nthe first save moves it to\n" + path + ".damaged-<date>-<time>",
      "Vortaline is already running with its save in " + path.substr(0, path.rfind('/')) +
          "; this copy ends without saving.",
      "The game could not be saved to " + path + ": No space left on device",
      std::string(1023, 'x'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::string wrapped = WrapBoxText(text);
    EXPECT_LE(LongestLine(wrapped), platform::kBoxColumns) << wrapped;
    EXPECT_EQ(Joined(wrapped), Joined(text));
  }
}

}  // namespace
