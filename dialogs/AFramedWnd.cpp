// Framed dialog base: buttons and keys onto OnOk / OnCancel, and the drop shadow built from the
// opener's last frame at every Show.
#include "dialogs/AFramedWnd.h"

#include <algorithm>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"
#include "engine/clip/OClipControl.h"

namespace {

constexpr int kShadowSize = 5;
constexpr int kShadowDepth = 25;
constexpr int kShadowLevel = 130;  // the opener keeps 130/256 of each channel under the shadow
constexpr int kNoPictureRed = 0xFF0000;
constexpr int kVkReturn = 13, kVkEscape = 27;

// A strip of what the window shows at (stripX, stripY), darkened from (darkX, darkY) on. Where
// the opener's picture ends, the screens it stands on show through, as they do in the window:
// a dialog opened over a smaller one shows no fill colour at the smaller one's edge.
OBitmap* CutStrip(const OEngine* opener, int stripX, int stripY, int stripWidth, int stripHeight, int darkX,
                  int darkY, OBitmap*& mask) {
  OBitmap* strip = new OBitmap();
  strip->Create(stripWidth, stripHeight, kNoPictureRed);
  delete mask;
  mask = new OBitmap();
  mask->Create(stripWidth, stripHeight, 0x000000);
  mask->level = kShadowLevel;
  std::vector<const OEngine*> stack;
  for (const OEngine* s = opener; s && stack.size() < 32; s = s->parent) stack.push_back(s);
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->backBuffer) strip->Blit((*it)->backBuffer, (*it)->originX - stripX, (*it)->originY - stripY);
  strip->Blit(mask, darkX, darkY);
  return strip;
}

}  // namespace

AFramedWnd::AFramedWnd(OWindow* ownWindow, int x, int y, int w, int h, OClip* backgroundClip,
                       OClipControl* ok, OClipControl* cancel)
    : OEngine(ownWindow, x, y, w, h),
      background(backgroundClip),
      okButton(ok),
      cancelButton(cancel),
      frameX(x),
      frameY(y),
      frameWidth(w),
      frameHeight(h) {}

AFramedWnd::~AFramedWnd() {
  // The listed shadow clips go with the screen's list; a mask can only be left by a throw.
  delete shadowMask;
  shadowMask = nullptr;
}

OClipControl* AFramedWnd::OnMouseUp(int x, int y) { return OEngine::OnMouseUp(x, y); }

int AFramedWnd::OnKeyDown(int virtualKey, int modifiers) {
  if (virtualKey == kVkReturn)
    OnOk();
  else if (virtualKey == kVkEscape)
    OnCancel();
  else
    OEngine::OnKeyDown(virtualKey, modifiers);
  return 0;
}

void AFramedWnd::OnCommand(OClipControl* control) {
  if (!control) return;
  if (control == okButton) OnOk();
  if (control == cancelButton) OnCancel();
}

bool AFramedWnd::Init() {
  if (okButton) AddControl(okButton);
  if (cancelButton) AddControl(cancelButton);
  SortClips();
  SetBackground(background);
  return true;
}

void AFramedWnd::SetBackground(OClip* clip) {
  background = clip;
  if (!clip) return;
  clip->x = (frameWidth - clip->width) / 2;
  clip->y = 0;
  clip->z = 0;
  if (!IsListed(clip)) AddClip(clip);
}

void AFramedWnd::BuildShadow(const OEngine* opener) {
  // A shadow left by a Show without its Close is replaced, never stacked.
  DiscardClip(shadowBottom);
  DiscardClip(shadowRight);
  bottomStrip = CutStrip(opener, originX, originY + height - kShadowSize, width, kShadowSize, kShadowSize, 0,
                         shadowMask);
  shadowBottom = new OClip();
  shadowBottom->AddFrame(bottomStrip);
  shadowBottom->x = 0;
  shadowBottom->y = height - kShadowSize;
  shadowBottom->z = kShadowDepth;
  AddClip(shadowBottom);

  rightStrip = CutStrip(opener, originX + width - kShadowSize, originY, kShadowSize, height, 0, kShadowSize,
                        shadowMask);
  shadowRight = new OClip();
  shadowRight->AddFrame(rightStrip);
  shadowRight->x = width - kShadowSize;
  shadowRight->y = 0;
  shadowRight->z = kShadowDepth;
  AddClip(shadowRight);

  delete shadowMask;
  shadowMask = nullptr;
}

void AFramedWnd::Show(OEngine** current) {
  // The base refuses a screen already open; it then keeps the shadow it has.
  if (current)
    for (const OEngine* s = *current; s; s = s->parent)
      if (s == this) return;
  // Without an opener (or with no back buffer to cut from) the strips keep their plain fill.
  BuildShadow(current ? *current : nullptr);
  OEngine::Show(current);
}

void AFramedWnd::Close(int result) {
  DiscardClip(shadowBottom);
  DiscardClip(shadowRight);
  bottomStrip = nullptr;
  rightStrip = nullptr;
  OEngine::Close(result);
}

bool AFramedWnd::IsListed(const OClip* clip) const {
  return clip && std::find(clips.begin(), clips.end(), clip) != clips.end();
}

void AFramedWnd::DeleteIfUnlisted(OClip* clip) {
  if (clip && !IsListed(clip)) delete clip;
}

void AFramedWnd::DiscardOne(OClip* clip) {
  if (!clip) return;
  if (IsListed(clip)) {
    RemoveControl(clip, true);
  } else {
    RemoveControl(clip, false);  // a control pointer must not outlive the clip
    delete clip;
  }
}
