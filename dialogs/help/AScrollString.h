// One laid-out line of mark-up text: its items and how the renderer places them.
#pragma once
#include <memory>
#include <vector>

#include "dialogs/help/AScrollWord.h"

// Line alignments; the values are those of the alignment tags.
enum ScrollAlignment {
  AlignLeft = 0,
  AlignJustify = 1,
  AlignCentre = 2,
  AlignLeftNoWrap = 3,
  AlignRight = 4,
  AlignRightNoWrap = 5,
};

class AScrollString {
 public:
  AScrollString() = default;
  AScrollString(const AScrollString&) = delete;
  AScrollString& operator=(const AScrollString&) = delete;
  virtual ~AScrollString() = default;

  void Setup(int lineWidth, int lineHeight, int lineAlignment, int placement, bool picturesAligned,
             int lineIndent, int gap);

  std::vector<std::unique_ptr<AScrollWord>> words;
  int width = 0;   // natural width as the layout counted it
  int height = 0;
  int alignment = AlignJustify;
  int verticalPlacement = 0;  // 0 top, 1 bottom, 2 middle
  bool alignPictures = false;  // the placement moves the pictures (set) or the words (clear)
  int indent = 0;
  int wordGap = 5;  // added after every item of non-zero width
};
