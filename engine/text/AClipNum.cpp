// Number display: each shown digit is a sharing copy of the template of its value, so the digits
// cost no pixels of their own.
#include "engine/text/AClipNum.h"

#include <cstdio>

#include "engine/clip/OClip.h"
#include "engine/core/Random.h"
#include "engine/screen/OEngine.h"
#include "engine/window/OWindow.h"

namespace {

constexpr int kDigitTemplates = 10;

void StopOnLastFrame(OClip* clip) {
  clip->stopped = 1;
  clip->SetFrame(clip->frameCount > 0 ? clip->frameCount - 1 : 0);
}

}  // namespace

AClipNum::AClipNum(OEngine* screen, int value, int count, double left, double top, int gap, int depth)
    : x(left), y(top), z(depth), digitCount(count > 0 ? count : 0), owner(screen), spacing(gap) {
  LoadDigits();
  const OClip* zero = digitClips[0];
  totalWidth = static_cast<double>(zero->width) * digitCount;
  totalHeight = zero->height;
  double nextX = x;
  for (int i = 0; i < digitCount; ++i) {
    OClip* digit = new OClip();
    digit->CopyFrom(zero, 0);
    digit->x = nextX;
    digit->y = y;
    digit->z = z;
    nextX += digit->width + spacing;
    digits.push_back(digit);
    if (owner) owner->AddClip(digit);
  }
  SetValue(value, false);
}

AClipNum::~AClipNum() {
  for (OClip* digit : digits) {
    if (owner)
      owner->RemoveClip(digit, true);
    else
      delete digit;
  }
  digits.clear();
  FreeDigits();
}

void AClipNum::LoadDigits() {
  for (int n = 0; n < kDigitTemplates; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "clp/num%d.clp", n);
    OClip* clip = new OClip();
    // A digit without a picture could not be shown (nor handed to a screen): as fatal as a
    // missing file.
    if (!clip->Load(name) || (clip->frameCount == 0 && clip->sequenceCount == 0)) {
      delete clip;
      ReportError("Error: file %s not found!", name);
      FatalExit(255);
    }
    StopOnLastFrame(clip);
    digitClips.push_back(clip);
  }
}

void AClipNum::FreeDigits() {
  for (OClip* clip : digitClips) delete clip;
  digitClips.clear();
}

void AClipNum::SetTop(double top) {
  y = top;
  for (OClip* digit : digits) digit->y = top;
}

void AClipNum::SetValue(int value, bool still) {
  if (value < 0) value = 0;
  for (int i = digitCount - 1; i >= 0; --i) {
    OClip* digit = digits[static_cast<size_t>(i)];
    digit->CopyFrom(digitClips[static_cast<size_t>(value % 10)], 0);
    digit->x = x + i * (digit->width + spacing);
    digit->y = y;
    digit->z = z;
    if (still) {
      StopOnLastFrame(digit);
    } else {
      digit->stopped = 0;
      digit->SetFrame(0);
    }
    value /= 10;
  }
}

void AClipNum::Shuffle(bool on) {
  for (OClip* digit : digits) {
    if (on) {
      // A digit of one frame has nothing to pick from.
      int frame = digit->frameCount > 1 ? vortaline::Rand() % (digit->frameCount - 1) : 0;
      digit->stopped = 0;
      digit->SetFrame(frame);
    } else {
      StopOnLastFrame(digit);
    }
  }
}
