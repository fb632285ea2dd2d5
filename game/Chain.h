// One chain of the Chains kinds: its cells from the first end to the last, the bridge clips
// drawn between them (the screen owns those) and its colour.
#pragma once
#include <vector>

class OClip;

struct Chain {
  std::vector<int> cellsI;   // first coordinate of each cell, first end at index 0
  std::vector<int> cellsJ;   // second coordinate, same order
  std::vector<OClip*> linkClips;
  int colour = 0;            // 1..6
};
