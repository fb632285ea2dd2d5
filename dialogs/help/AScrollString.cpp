// Closing a laid-out line: the layout sets every field at once.
#include "dialogs/help/AScrollString.h"

void AScrollString::Setup(int lineWidth, int lineHeight, int lineAlignment, int placement, bool picturesAligned,
                          int lineIndent, int gap) {
  width = lineWidth;
  height = lineHeight;
  alignment = lineAlignment;
  verticalPlacement = placement;
  alignPictures = picturesAligned;
  indent = lineIndent;
  wordGap = gap;
}
