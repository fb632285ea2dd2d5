// Speed selector.
#include "dialogs/AProgressBar.h"

#include <algorithm>

#include "engine/clip/OClipCheckBox.h"
#include "engine/screen/OEngine.h"

namespace {

// Off the owner and deleted, whether the owner took it or refused it as empty.
void Discard(OEngine* owner, OClip* clip) {
  if (!clip) return;
  // Whether the owner listed the clip decides how RemoveControl treats it and whether it is
  // deleted here. RemoveControl runs in both cases, so no control entry outlives the clip.
  const bool listed = std::find(owner->clips.begin(), owner->clips.end(), clip) != owner->clips.end();
  owner->RemoveControl(clip, listed);
  if (!listed) delete clip;
}

}  // namespace

AProgressBar::AProgressBar(OEngine* ownerScreen, int count, int rowX, int rowY, OClip* captionClip, int rowZ)
    : owner(ownerScreen), caption(captionClip), x(rowX), y(rowY), z(rowZ) {
  if (caption) owner->AddClip(caption);
  for (int i = 0; i < count; ++i) {
    OClipCheckBox* box = new OClipCheckBox();
    box->Load("clp/radiobutton.clp");
    // Each box sits one pixel left of the running offset, and the offset grows by the box width
    // minus one. With 20 px boxes at x 50, they stand at 49, 68, 87 and 106.
    box->x = x - 1 + nextOffset;
    box->y = y;
    box->z = z;
    box->Uncheck();
    nextOffset += box->width - 1;
    boxes.push_back(box);
    owner->AddControl(box);
  }
}

AProgressBar::~AProgressBar() {
  // Boxes are removed in the reverse of the order they were added.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) Discard(owner, *it);
  boxes.clear();
  Discard(owner, caption);
  caption = nullptr;
}

bool AProgressBar::OnClick(OClipCheckBox* box) {
  const auto it = std::find(boxes.begin(), boxes.end(), box);
  // A null box, or one from outside the row, returns false and leaves the value unchanged.
  if (!box || it == boxes.end()) return false;
  SetValue(int(it - boxes.begin()));
  return true;
}

void AProgressBar::SetValue(int k) {
  if (k < 0 || k >= int(boxes.size())) return;
  for (size_t i = 0; i < boxes.size(); ++i) {
    // For k = 2 in a row of four, boxes 0, 1 and 2 are checked, box 3 is unchecked, and value
    // becomes 2.
    if (int(i) <= k)
      boxes[i]->Check();
    else
      boxes[i]->Uncheck();
  }
  value = k;
}
