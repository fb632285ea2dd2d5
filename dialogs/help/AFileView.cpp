// The file-backed text box: the enciphered container read whole, its line breaks made blanks.
#include "dialogs/help/AFileView.h"

#include <algorithm>
#include <vector>

#include "dialogs/help/AScrollText.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"

AFileView::AFileView(OEngine* owner, int x, int y, int z, int width, const OClipButton* upTemplate,
                     const OClipButton* downTemplate, const OClipButton* sliderTemplate, const OClip* trackTemplate,
                     const OClip* extraTemplate, const std::string& file, const std::string& cipherKey,
                     const OFontInfo* style, int alignment, bool shadowOn, int shadowColour, int marginTop,
                     int marginLeft, int marginBottom, int marginRight, bool buttonsOutsideTrack,
                     MarkupServices* services)
    : ATextBox(owner, x, y, z, width, upTemplate, downTemplate, sliderTemplate, trackTemplate, extraTemplate, "",
               style, alignment, shadowOn, shadowColour, marginTop, marginLeft, marginBottom, marginRight,
               buttonsOutsideTrack, services),
      fileName(file),
      key(cipherKey) {
  // The base was given an empty text. The file is read and laid out here, before the constructor
  // returns, so the view shows the file's text from the start.
  LoadEnciphered(fileName, key);
}

AFileView::~AFileView() = default;

void AFileView::LoadEnciphered(const std::string& path, const std::string& cipherKey) {
  std::string content;
  std::vector<unsigned char> bytes;
  // If the bounded read fails or the decipher fails, the placeholder text is shown, so the view
  // always has some text.
  if (!vortaline::ReadDataFile(path.c_str(), bytes, kMaxTextFileBytes) ||
      !vortaline::DecipherContainer(bytes.data(), bytes.size(), &content, cipherKey.c_str(),
                                    static_cast<int>(cipherKey.size())))
    content = "Invalid file";
  // A text saved with Windows line ends keeps no stray CR to draw as a box.
  std::replace(content.begin(), content.end(), '\n', ' ');
  std::replace(content.begin(), content.end(), '\r', ' ');
  // The old lines, pictures and canvas are cleared first, so the file replaces the text instead of
  // being appended to it. The text clip's own style and shadow settings are reused for the new
  // text.
  text->ClearAll();
  SetText(content, 1, text->textStyle, text->shadowOn, text->ShadowColour());
}
