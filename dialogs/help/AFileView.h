// A scrolling text box filled from an enciphered file; "Invalid file" when it cannot be read or is
// over 128 KiB.
#pragma once
#include <cstddef>
#include <string>

#include "dialogs/help/ATextBox.h"

// The game's help is a few kilobytes. Every word of a text is measured and kept, and the whole
// file deciphered, before the game screen shows: a file many times ours is refused unread.
constexpr size_t kMaxTextFileBytes = 128u << 10;

class AFileView : public ATextBox {
 public:
  // The text box arguments with the file's data path and key in place of the text.
  AFileView(OEngine* owner, int x, int y, int z, int width, const OClipButton* upTemplate,
            const OClipButton* downTemplate, const OClipButton* sliderTemplate, const OClip* trackTemplate,
            const OClip* extraTemplate, const std::string& fileName, const std::string& key, const OFontInfo* style,
            int alignment, bool shadowOn, int shadowColour, int marginTop, int marginLeft, int marginBottom,
            int marginRight, bool buttonsOutsideTrack, MarkupServices* services = nullptr);
  ~AFileView() override;

  // Reads and shows the file; line breaks of the file are blanks ("<br>" makes paragraphs).
  void LoadEnciphered(const std::string& path, const std::string& cipherKey);

  std::string fileName;
  std::string key;
};
