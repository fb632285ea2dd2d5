// The program's measuring, drawing and picture loading for mark-up text.
#include "dialogs/help/MarkupServices.h"

#include <string>

#include "dialogs/help/MarkupLayout.h"
#include "engine/bitmap/Jpeg.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

bool MarkupServices::Measure(OBitmap* canvas, const OFontInfo& style, const char* text, int* width,
                             int* height) {
  currentFontInfo = style;
  if (canvas && canvas->Pixels()) return canvas->MeasureText(text, width, height);
  // A clip of no size still lays its text out, so measuring must not depend on its pixels.
  static OBitmap scratch(1, 1);
  return scratch.MeasureText(text, width, height);
}

void MarkupServices::Draw(OBitmap* target, const OFontInfo& style, const char* text, int x, int y) {
  if (!target) return;
  currentFontInfo = style;
  target->DrawText(text, x, y);
}

bool MarkupServices::LoadJpeg(OBitmap* picture, const std::string& path, long long maxPixels) {
  return LoadJpegFile(picture, path.c_str(), nullptr, maxPixels,
                      "the " + std::to_string(kPicturePixelBudget) + " the pictures of its text may share");
}

bool MarkupServices::LoadClipPicture(OBitmap* picture, const std::string& path) {
  OClip clip(nullptr);
  if (!clip.Load(path.c_str())) return false;
  const OBitmap* frame = nullptr;
  if (!clip.sequences.empty()) {
    if (clip.sequences[0] && !clip.sequences[0]->frames.empty()) frame = clip.sequences[0]->frames[0];
  } else if (!clip.frames.empty()) {
    frame = clip.frames[0];
  }
  // The shared pixels outlive the clip: the picture holds a use of them.
  return frame && picture->Share(frame);
}

MarkupServices& MarkupServices::Default() {
  static MarkupServices services;
  return services;
}
