// The scrolling text box: scroll-bar geometry, clamped scrolling by lines or pixels, dragging the
// slider, paging on the track, and the keys.
#include "dialogs/help/ATextBox.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "dialogs/help/AScrollText.h"
#include "engine/clip/OClipButton.h"
#include "engine/screen/OEngine.h"
#include "engine/window/OWindow.h"

ATextBox::ATextBox(OEngine* ownerScreen, int boxX, int boxY, int boxZ, int boxWidth, const OClipButton* upTemplate,
                   const OClipButton* downTemplate, const OClipButton* sliderTemplate, const OClip* trackTemplate,
                   const OClip* extraTemplate, const std::string& initialText, const OFontInfo* style,
                   int alignment, bool shadowOn, int shadowColour, int top, int left, int bottom, int right,
                   bool buttonsOutsideTrack, MarkupServices* services)
    : owner(ownerScreen),
      x(boxX),
      y(boxY),
      z(boxZ),
      width(boxWidth),
      marginTop(top),
      marginLeft(left),
      marginBottom(bottom),
      marginRight(right) {
  upButton = new OClipButton();
  upButton->CopyFrom(upTemplate, 0);
  downButton = new OClipButton();
  downButton->CopyFrom(downTemplate, 0);
  slider = new OClipButton();
  slider->CopyFrom(sliderTemplate, 0);
  track = new OClip();
  track->CopyFrom(trackTemplate, 0);

  track->x = x + width - track->width - 1;
  track->z = z + 1;
  if (buttonsOutsideTrack) {
    track->y = y + upButton->height;
    downButton->y = track->y + track->height;
    boxHeight = upButton->height + track->height + downButton->height;
  } else {
    track->y = y;
    downButton->y = track->y + track->height - downButton->height;
    boxHeight = track->height;
  }
  const int trackX = static_cast<int>(track->x);
  downButton->x = trackX + (track->width - downButton->width) / 2;
  downButton->z = z - 1;
  upButton->x = trackX + (track->width - upButton->width) / 2;
  upButton->y = y;
  upButton->z = z - 1;
  slider->x = trackX + (track->width - slider->width) / 2;
  slider->y = upButton->y + upButton->height;
  slider->z = z - 1;

  if (extraTemplate) {
    extraClip = new OClip();
    extraClip->CopyFrom(extraTemplate, 0);
    extraClip->x = x;
    extraClip->y = y;
    extraClip->z = z;
  }

  text = new AScrollText(style, x + marginLeft, y + marginTop, width - track->width - marginLeft - marginRight,
                         boxHeight - marginTop - marginBottom, "", alignment, shadowOn, shadowColour, services);
  text->z = z - 1;
  text->shadowOn = shadowOn;
  if (style) text->SetStyle(*style, shadowColour);
  text->AddText(initialText, alignment, false);
  text->Render(0, false);

  owner->AddClip(track);
  owner->AddControl(upButton);
  owner->AddControl(downButton);
  owner->AddClip(text);
  owner->AddControl(slider);
  if (extraClip) owner->AddClip(extraClip);
  owner->SortClips();
}

ATextBox::~ATextBox() {
  OClip* textClip = text;
  OClip* up = upButton;
  OClip* down = downButton;
  OClip* handle = slider;
  Discard(track);
  Discard(up);
  Discard(down);
  Discard(textClip);
  Discard(handle);
  Discard(extraClip);
  upButton = downButton = slider = nullptr;
  text = nullptr;
}

void ATextBox::Discard(OClip*& clip) {
  if (!clip) return;
  // The owner refuses clips without pictures; those stayed with the box.
  if (std::find(owner->clips.begin(), owner->clips.end(), clip) != owner->clips.end())
    owner->RemoveControl(clip, true);
  else
    delete clip;
  clip = nullptr;
}

void ATextBox::SetText(const std::string& newText, int textAlignment, const OFontInfo& style, bool shadow,
                       int shadowColour) {
  text->DeleteLines();
  text->SetStyle(style, shadowColour);
  text->shadowOn = shadow;
  text->AddText(newText, textAlignment, false);
  ScrollTo(0);
}

int ATextBox::SliderTop() const { return static_cast<int>(upButton->y) + upButton->height; }

int ATextBox::SliderRange() const { return static_cast<int>(downButton->y) - SliderTop() - slider->height; }

int ATextBox::Span(int from) const {
  if (pixelMode) return text->TotalHeight() - text->height;
  return static_cast<int>(text->lines.size()) - text->LinesFitting(from);
}

int ATextBox::Page() const { return pixelMode ? text->height : text->LinesFitting(position); }

void ATextBox::PlaceSlider(double ratio) {
  // A track with no room for the slider keeps it at the top.
  const int range = std::max(0, SliderRange());
  slider->y = SliderTop() + static_cast<int>(range * std::clamp(ratio, 0.0, 1.0));
  slider->z = z - 2;
}

double ATextBox::SliderRatio() const {
  const int range = SliderRange();
  if (range <= 0) return 0;
  return (slider->y - SliderTop()) / static_cast<double>(range);
}

void ATextBox::ScrollTo(int pos) {
  if (pixelMode) {
    Rest(RestingPlace(pos, Snap::Before));
    return;
  }
  if (pos < 0) pos = 0;
  const int span = static_cast<int>(text->lines.size()) - text->LinesFitting(0);
  pos = std::min(pos, span);
  position = pos;
  PlaceSlider(pos / static_cast<double>(span == 0 ? 1 : span));
  text->ClearCanvas();
  text->Render(position, false);
}

void ATextBox::Glide(int pos) {
  const int span = text->TotalHeight() - text->height;
  position = std::max(0, std::min(pos, span));
  Place(position, false);
}

void ATextBox::Rest(int pos) {
  position = pos;
  Place(position, true);
}

void ATextBox::Place(int pos, bool wholeLines) {
  const int span = text->TotalHeight() - text->height;
  PlaceSlider(pos / static_cast<double>(span <= 0 ? 1 : span));
  text->ClearCanvas();
  text->Render(pos, true, wholeLines);
  if (wholeLines) ClearBelowPageFoot(pos);
}

namespace {

// The top of every line in pixels, and the text's total height as the last entry.
std::vector<long long> LineTops(const AScrollText& text) {
  std::vector<long long> tops{0};
  for (const auto& line : text.lines) tops.push_back(tops.back() + line->height + text.lineGap);
  return tops;
}

int ToPosition(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)); }

// The last page starts with the first line from which the rest of the text fits whole.
size_t LastPageLine(const std::vector<long long>& tops, int height) {
  const size_t n = tops.size() - 1;
  size_t last = 0;
  while (last + 1 < n && tops[n] - tops[last] > height) ++last;
  return last;
}

constexpr int kBoldFlag = 1;  // of OFontInfo::flags

bool IsBlank(const AScrollString& line) {
  return std::all_of(line.words.begin(), line.words.end(),
                     [](const auto& word) { return !word->isPicture && word->text.empty(); });
}

// A line of bold words only, set apart from the text under it: it belongs with that text, not
// at the foot of a page above it.
bool IsHeading(const AScrollText& text, size_t k) {
  const AScrollString& line = *text.lines[k];
  if (IsBlank(line) || k + 1 >= text.lines.size() || IsBlank(*text.lines[k + 1])) return false;
  return std::all_of(line.words.begin(), line.words.end(), [](const auto& word) {
    return !word->isPicture && (word->text.empty() || (word->textStyle.flags & kBoldFlag));
  });
}

}  // namespace

int ATextBox::RestingPlace(int pos, Snap snap) const {
  const std::vector<long long> tops = LineTops(*text);
  const size_t n = tops.size() - 1;
  if (n == 0) return 0;
  const long long total = tops[n];
  const size_t last = LastPageLine(tops, text->height);
  const long long target = std::min<long long>(std::max(pos, 0), tops[last]);
  // tops[after] is the first line top at or below the target, tops[before] the last at or above.
  size_t after = 0;
  while (after < last && tops[after] < target) ++after;
  const size_t before = tops[after] > target ? after - 1 : after;
  if (snap == Snap::Before) return ToPosition(tops[before]);
  // Text at its end rests on the last page, which then shows the last line whole.
  if (snap == Snap::After || (snap == Snap::Nearest && pos >= total - text->height)) return ToPosition(tops[after]);
  return ToPosition(target - tops[before] <= tops[after] - target ? tops[before] : tops[after]);
}

size_t ATextBox::PageFoot(const std::vector<long long>& tops, size_t first) const {
  // A line shows whole when it and its gap end within the clip (as Render draws them); the
  // first line of a page always shows.
  const size_t n = tops.size() - 1;
  const long long bottom = tops[first] + text->height;
  size_t next = first + 1;
  while (next < n && tops[next + 1] <= bottom) ++next;
  if (next < n && next - 1 > first && IsHeading(*text, next - 1)) --next;
  return next;
}

std::vector<int> ATextBox::PageStarts() const {
  const std::vector<long long> tops = LineTops(*text);
  const size_t n = tops.size() - 1;
  std::vector<int> starts{0};
  if (n == 0) return starts;
  const size_t last = LastPageLine(tops, text->height);
  size_t first = 0;
  while (first < last) {
    size_t next = PageFoot(tops, first);
    while (next < last && IsBlank(*text->lines[next])) ++next;
    first = std::min(next, last);
    starts.push_back(ToPosition(tops[first]));
  }
  return starts;
}

void ATextBox::ClearBelowPageFoot(int pos) {
  // A heading that the next page opens with is not drawn at this one's foot as well.
  const std::vector<long long> tops = LineTops(*text);
  const size_t first = static_cast<size_t>(std::lower_bound(tops.begin(), tops.end() - 1, pos) - tops.begin());
  if (first + 1 >= tops.size()) return;
  const size_t foot = PageFoot(tops, first);
  if (foot + 1 >= tops.size() || tops[foot] - pos >= text->height) return;
  RECT below{0, static_cast<int>(tops[foot] - pos), text->width, text->height};
  text->canvas->fillColour = text->textStyle.backColour;
  text->canvas->Fill(&below);
}

bool ATextBox::MouseInOwner(int& mx, int& my) const {
  if (!owner->window) return false;
  owner->window->GetMousePos(mx, my);
  mx -= owner->originX;
  my -= owner->originY;
  return true;
}

void ATextBox::OnTick() {
  if (!dragging) {
    const int span = Span(position);
    PlaceSlider(position / static_cast<double>(span <= 0 ? 1 : span));
  } else {
    int mx = 0, my = 0;
    const int sliderX = static_cast<int>(slider->x);
    // The band reaches half the box's width to the left and two slider widths to the right;
    // outside it the slider stays where it is until the mouse comes back.
    if (MouseInOwner(mx, my) && mx >= sliderX - width / 2 && mx <= sliderX + 2 * slider->width) {
      const int top = SliderTop();
      slider->y = std::max(top, std::min(my, top + std::max(0, SliderRange())));
      const int target = static_cast<int>(SliderRatio() * std::max(0, Span(position)));
      if (target != position) Move(target);
    }
  }
  if (scrollMode == 1) Move(position - scrollStep);
  if (scrollMode == 2) Move(position + scrollStep);
}

void ATextBox::Move(int pos) {
  if (pixelMode)
    Glide(pos);
  else
    ScrollTo(pos);
}

void ATextBox::Settle() {
  // Text let go after a held button comes to rest on the line it was moving toward.
  if (pixelMode && scrollMode != 0) Rest(RestingPlace(position, scrollMode == 2 ? Snap::After : Snap::Before));
  scrollMode = 0;
}

void ATextBox::OnMouseDown(OClipControl* control) {
  if (control && control == slider) {
    dragging = true;
    return;
  }
  if (control && control == downButton) {
    scrollMode = 2;
    return;
  }
  if (control && control == upButton) {
    scrollMode = 1;
    return;
  }
  int mx = 0, my = 0;
  if (!MouseInOwner(mx, my)) return;
  const int sliderX = static_cast<int>(slider->x);
  if (mx >= sliderX && mx <= sliderX + slider->width + 20 && my >= SliderTop() &&
      my < static_cast<int>(downButton->y)) {
    TurnPage(my > slider->y ? 1 : -1);
  }
}

void ATextBox::TurnPage(int direction) {
  if (pixelMode) {
    // From anywhere between two page starts, the next one lies at or above the first line not
    // shown whole: text standing lower shows at least what the page above it showed. So no line
    // is passed unseen, and every page start is met on the way.
    const std::vector<int> starts = PageStarts();
    if (direction > 0) {
      const auto below = std::upper_bound(starts.begin(), starts.end(), position);
      Rest(below == starts.end() ? starts.back() : *below);
    } else {
      const auto at = std::lower_bound(starts.begin(), starts.end(), position);
      Rest(at == starts.begin() ? 0 : *(at - 1));
    }
  } else {
    ScrollTo(position + direction * Page());
  }
}

void ATextBox::OnMouseUp(OClipControl*) {
  if (dragging) {
    position = static_cast<int>(SliderRatio() * std::max(0, Span(position)));
    dragging = false;
    if (pixelMode) {
      // A dropped slider leaves the text on the nearest line top.
      Rest(RestingPlace(position, Snap::Nearest));
    } else {
      text->ClearCanvas();
      text->Render(position, false);
    }
    owner->RedrawAll();
  }
  Settle();
}

int ATextBox::OnKeyDown(int virtualKey, int) {
  if (virtualKey == VK_UP) scrollMode = 1;
  if (virtualKey == VK_DOWN) scrollMode = 2;
  if (virtualKey == VK_NEXT) TurnPage(1);
  if (virtualKey == VK_PRIOR) TurnPage(-1);
  return 0;
}

void ATextBox::OnKeyUp() { Settle(); }
