// Edit box: text entry, caret movement and blink, and the rendering of its text layer.
#include "engine/clip/OClipEdit.h"

#include <algorithm>

// Whichever box's Update pushes this past kBlinkMs resets it to 0, and only that box's caret
// changes colour.
int caretBlinkElapsed = 0;

namespace {
// Windows virtual-key codes of the caret keys.
constexpr int kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkRight = 0x27, kVkDelete = 0x2E;
constexpr int kBlinkMs = 300;
}  // namespace

OClipEdit::OClipEdit() {
  // These start as 1x1 pictures until RenderText and PlaceCaret size them.
  textPicture = new OBitmap(1, 1);
  caretPicture = new OBitmap(1, 1);
  textStyle = currentFontInfo;
  // The text layer goes above whatever layers the clip already has; the caret is added only when
  // the box takes the focus.
  layers.push_back(textPicture);
}

OClipEdit::~OClipEdit() {
  delete textPicture;
  delete caretPicture;
}

// Loading rebuilds the layers; the text (and the caret, while focused) go back on top.
void OClipEdit::AttachLayers() {
  // RenderText sizes the text picture from these copies of the clip's box.
  boxWidth = width;
  boxHeight = height;
  if (std::find(layers.begin(), layers.end(), textPicture) == layers.end()) layers.push_back(textPicture);
  if (focused && std::find(layers.begin(), layers.end(), caretPicture) == layers.end())
    layers.push_back(caretPicture);
}

bool OClipEdit::Load(const char* fileName) {
  const bool loaded = OClip::Load(fileName);
  AttachLayers();
  return loaded;
}

void OClipEdit::CopyFrom(const OClip* source, int extra) {
  OClip::CopyFrom(source, extra);
  AttachLayers();
}

void OClipEdit::Update(unsigned elapsedMs) {
  // Capping each step at 1000 keeps the conversion in int range. Any excess would be lost anyway,
  // since a flip resets the count.
  caretBlinkElapsed += int(std::min(elapsedMs, 1000u));
  if (caretBlinkElapsed <= kBlinkMs) return;
  caretBlinkElapsed = 0;
  // The caret alternates between the text and back colours; any other starting fill becomes the
  // back colour at the first flip.
  caretPicture->fillColour =
      caretPicture->fillColour == textStyle.backColour ? textStyle.textColour : textStyle.backColour;
  caretPicture->Fill();
  wasVisible = 0;
}

bool OClipEdit::OnMouseMove(int px, int py, bool buttonDown) {
  // The hover look 2 needs no held button and a third look to exist.
  if (!buttonDown && visible == 1 && InsideBox(px, py)) {
    if (sequenceCount > 2 && sequenceIndex != 2) SetFrame(0, 2);
    return true;
  }
  // Every other case, a drag over the box included, returns to look 0.
  if (sequenceIndex != 0) SetFrame(0, 0);
  return false;
}

bool OClipEdit::OnMouseDown(int px, int py) {
  if (visible == 1 && InsideBox(px, py)) {
    // Focusing resets the caret and the scroll to the start, so a click puts the caret at position
    // 0 rather than under the pointer.
    SetFocus(true);
    if (sequenceCount < 2)
      SetFrame(0, -1);
    else
      SetFrame(0, 1);
    return true;
  }
  // A press elsewhere takes the focus away, which removes the caret layer.
  SetFocus(false);
  SetFrame(0, -1);
  return false;
}

bool OClipEdit::OnMouseUp(int px, int py) { return OnMouseMove(px, py, false); }

void OClipEdit::SetFocus(bool on) {
  hasFocus = on;
  if (on) {
    // The focused flag keeps a second caret layer from being stacked when the box is focused
    // again.
    if (!focused) layers.push_back(caretPicture);
    caretPos = 0;
    scrollPos = 0;
    focused = 1;
    PlaceCaret();
    return;
  }
  if (focused) {
    // By identity: a Load while focused may have put the text layer last.
    auto caret = std::find(layers.begin(), layers.end(), caretPicture);
    if (caret != layers.end()) layers.erase(caret);
    focused = 0;
  }
}

void OClipEdit::ScrollToCaret() {
  scrollPos = 0;
  // Bounded by the caret: a box narrower than its margin fits nothing at all.
  while (scrollPos < caretPos && !Fits()) ++scrollPos;
  // Steps back one character, so the start lands one before the first one that fit; a start of 0
  // stays at 0.
  if (scrollPos > 0) --scrollPos;
}

int OClipEdit::OnKeyDown(int virtualKey, int) {
  const int length = int(text.size());
  switch (virtualKey) {
    case kVkLeft:
      if (caretPos <= 0) break;
      // At the left edge of the shown text, the view scrolls one character before the caret moves,
      // so the caret stays visible.
      if (caretPos == scrollPos) {
        --scrollPos;
        RenderText();
      }
      --caretPos;
      PlaceCaret();
      break;
    case kVkRight:
      if (caretPos >= length) break;
      // Fits is measured before the caret moves, so the view scrolls only once the caret already
      // sits past the box.
      if (!Fits() && scrollPos < caretPos) {
        ++scrollPos;
        RenderText();
      }
      ++caretPos;
      PlaceCaret();
      break;
    case kVkDelete:
      if (caretPos >= length) break;
      // The character after the caret goes; the caret and the scroll stay where they are.
      text.erase(size_t(caretPos), 1);
      RenderText();
      break;
    case kVkHome:
      caretPos = 0;
      scrollPos = 0;
      RenderText();
      PlaceCaret();
      break;
    case kVkEnd:
      // The caret goes after the last character, and ScrollToCaret then chooses the start of the
      // shown text.
      caretPos = length;
      ScrollToCaret();
      RenderText();
      PlaceCaret();
      break;
    default:
      break;
  }
  return 0;
}

void OClipEdit::OnChar(int ch, int) {
  // 8 is backspace. The scroll is derived again from scratch after the erase.
  if (ch == 8) {
    if (!text.empty() && caretPos > 0) {
      text.erase(size_t(caretPos - 1), 1);
      --caretPos;
      ScrollToCaret();
      RenderText();
      PlaceCaret();
    }
    RenderText();
    PlaceCaret();
    return;
  }
  // Tab (9) and carriage return (13) are not inserted; the text is only redrawn.
  if (ch == 9 || ch == 13) {
    RenderText();
    PlaceCaret();
    return;
  }
  // maxLength counts characters, so with 255 a 256th character is refused.
  if (ch >= 32 && ch <= 127 && int(text.size()) < maxLength) {
    text.insert(size_t(caretPos), 1, char(ch));
    ++caretPos;
    // Each typed character scrolls the view by at most one character.
    if (!Fits() && scrollPos < caretPos) ++scrollPos;
    RenderText();
    PlaceCaret();
    return;
  }
  RenderText();
}

int OClipEdit::CaretOffset() {
  // Gives 0 when the caret is at or left of the scroll start, or either index is out of range.
  if (scrollPos < 0 || scrollPos >= caretPos || caretPos > int(text.size())) return 0;
  const std::string part = text.substr(size_t(scrollPos), size_t(caretPos - scrollPos));
  currentFontInfo = textStyle;
  int w = 0, h = 0;
  // A failed measure counts as 0, which Fits treats as fitting.
  if (!textPicture->MeasureText(part.c_str(), &w, &h)) return 0;
  return w;
}

void OClipEdit::RenderText() {
  textPicture->offsetX = marginX;
  textPicture->offsetY = marginY;
  // The picture spans the box less its margin, at least 1x1, and is offset by the margin.
  textPicture->Create(std::max(1, boxWidth - marginX), std::max(1, boxHeight - marginY), -1, nullptr);
  currentFontInfo = textStyle;
  // Drawing on a background equal to the fill makes that background the colour key set below, so
  // only the glyphs show.
  currentFontInfo.backColour = textPicture->fillColour;
  // When scrollPos is at or past the end, nothing is drawn.
  if (scrollPos >= 0 && scrollPos < int(text.size())) textPicture->DrawText(text.c_str() + scrollPos, 0, 0);
  // The fill colour, not the top-left pixel: a glyph reaching the corner must not become the key.
  textPicture->SetColourKey(textPicture->fillColour);
  wasVisible = 0;
}

void OClipEdit::PlaceCaret() {
  // The caret is 2 pixels wide and as tall as the point size, at least 1.
  caretPicture->Create(2, std::max(1, textStyle.pointSize), textStyle.textColour, nullptr);
  caretPicture->SetColourKey(textStyle.backColour);
  // Empty text skips the measure, so the caret stands at the margin.
  caretPicture->offsetX = (text.empty() ? 0 : CaretOffset()) + marginX;
  caretPicture->offsetY = marginY + 3;
  wasVisible = 0;
}
