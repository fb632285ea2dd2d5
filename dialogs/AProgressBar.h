// The speed selector: a row of check boxes in an owner screen showing a value as the boxes
// checked from the left; neighbouring boxes overlap by one pixel.
#pragma once
#include <vector>

class OClip;
class OClipCheckBox;
class OEngine;

class AProgressBar {
 public:
  // Adds the caption (when given) and count boxes from "clp/radiobutton.clp" to the owner, which
  // must outlive the row.
  AProgressBar(OEngine* owner, int count, int x, int y, OClip* caption, int z);
  AProgressBar(const AProgressBar&) = delete;
  AProgressBar& operator=(const AProgressBar&) = delete;

  // True when the box is one of the row's: the value becomes its index.
  virtual bool OnClick(OClipCheckBox* box);
  // Takes the boxes (last first) and the caption off the owner and deletes them.
  virtual ~AProgressBar();

  // Checks boxes 0..k and unchecks the rest; a k outside 0..count-1 changes nothing, so the value
  // always indexes the speed tables.
  void SetValue(int k);

  OEngine* owner = nullptr;
  std::vector<OClipCheckBox*> boxes;
  OClip* caption = nullptr;
  int value = 0;
  int x = 0, y = 0, z = 0;
  int nextOffset = 0;
};
