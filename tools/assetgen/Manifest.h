// The clip manifest (assets/clips.tsv): one row per clip file, read by the generator to know
// what to draw and by the tests to check what was written.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct ManifestRow {
  std::string file;     // relative data path, exact letter case
  std::string look;     // which drawing routine makes it
  std::string arg;      // its argument: a label, a colour index, a variant
  int width = 0, height = 0;  // the largest picture
  int type = 0;         // picture type of every picture (0, 4, 10, 26)
  int pictures = 0;
  std::vector<int> frames;    // frame count per sequence
  int colourKey = -2;   // of every frame
  bool zeroOffsets = true;
  int lastAction = 0;   // action of every sequence's last frame
  int lastParam1 = 0, lastParam2 = 0;
};

// Parses the manifest text; false with a message naming the line on any malformed row.
bool ParseManifest(const std::string& text, std::vector<ManifestRow>& rows, std::string& error);
// Reads and parses a manifest file.
bool LoadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error);

}  // namespace assetgen
