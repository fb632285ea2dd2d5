// A scrolling view of a mark-up text clip with a scroll bar (track, up and down buttons, slider).
// It is neither a screen nor a clip: it puts its clips into an owner screen, which forwards its
// ticks, keys and the controls its mouse presses hit.
#pragma once
#include <string>
#include <vector>

#include "engine/bitmap/OBitmap.h"

class AScrollText;
class MarkupServices;
class OClip;
class OClipButton;
class OClipControl;
class OEngine;

class ATextBox {
 public:
  // The templates stay the caller's; the box shows copies of them. extraTemplate may be null.
  ATextBox(OEngine* owner, int x, int y, int z, int width, const OClipButton* upTemplate,
           const OClipButton* downTemplate, const OClipButton* sliderTemplate, const OClip* trackTemplate,
           const OClip* extraTemplate, const std::string& text, const OFontInfo* style, int alignment,
           bool shadowOn, int shadowColour, int marginTop, int marginLeft, int marginBottom, int marginRight,
           bool buttonsOutsideTrack, MarkupServices* services = nullptr);
  ATextBox(const ATextBox&) = delete;
  ATextBox& operator=(const ATextBox&) = delete;

  virtual void OnTick();
  // Up and Down start scrolling; Page Up and Page Down move a page. Returns 0.
  virtual int OnKeyDown(int virtualKey, int modifiers);
  virtual void OnKeyUp();
  // control: what the owner's mouse press or release hit, or null.
  virtual void OnMouseDown(OClipControl* control);
  virtual void OnMouseUp(OClipControl* control);
  virtual void EmptyHook() {}
  // Takes the box's clips off the owner and deletes them.
  virtual ~ATextBox();

  void SetText(const std::string& newText, int textAlignment, const OFontInfo& style, bool shadow,
               int shadowColour);
  // Clamps pos to the text, moves the slider and redraws the text from there. In pixel mode the
  // text comes to rest there: on the top of the line at or above pos, showing whole lines only.
  void ScrollTo(int pos);

  bool dragging = false;
  int position = 0;  // first line shown, or pixel offset in pixel mode
  OEngine* owner = nullptr;
  int scrollMode = 0;  // 0 still, 1 up, 2 down
  int x = 0, y = 0, z = 0, width = 0;
  int boxHeight = 0;
  int marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
  bool pixelMode = false;
  int scrollStep = 5;
  OClipButton* upButton = nullptr;
  OClipButton* downButton = nullptr;
  OClipButton* slider = nullptr;
  OClip* extraClip = nullptr;
  OClip* track = nullptr;
  AScrollText* text = nullptr;

 private:
  int SliderTop() const;
  int SliderRange() const;
  // How far position can go: lines less those fitting from `from`, or pixels beyond the clip.
  int Span(int from) const;
  int Page() const;
  void PlaceSlider(double ratio);
  // The slider's place on the track as a share of its range; 0 when the track has no room.
  double SliderRatio() const;
  bool MouseInOwner(int& mx, int& my) const;
  // Pixel mode. The text's place while it moves: lines may be cut at the clip's edges.
  void Glide(int pos);
  // Where the text rests: a line top chosen by Snap, never past the last whole page.
  enum class Snap { Before, After, Nearest };
  int RestingPlace(int pos, Snap snap) const;
  // The pages of the text at rest, top first, as a book has them: each opens with the first
  // line the page before could not show whole, or with the heading that line belongs to, past
  // any empty lines; the last is the last whole page. Paging walks these whatever the position:
  // Page Down to the first one below it, Page Up to the last one above.
  std::vector<int> PageStarts() const;
  // The line after the last one the page from line `first` shows: the first it cannot show
  // whole, or the heading of that one. tops: every line's top and the total, as laid out.
  size_t PageFoot(const std::vector<long long>& tops, size_t first) const;
  // Blanks the canvas from the page's foot down, for text resting at pos (a line top).
  void ClearBelowPageFoot(int pos);
  void Rest(int pos);
  void Place(int pos, bool wholeLines);
  // While held or dragged: Glide in pixel mode, ScrollTo by lines.
  void Move(int pos);
  // A page down (direction 1) or up (-1): to its resting place in pixel mode, by lines else.
  void TurnPage(int direction);
  // Ends a held scroll.
  void Settle();
  void Discard(OClip*& clip);
};
