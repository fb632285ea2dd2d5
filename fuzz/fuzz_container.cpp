// Fuzzes the enciphered container reader from memory: any bytes are refused or read cleanly,
// and what reads cleanly enciphers and reads back the same.
// link: engine_crypto engine_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/crypto/Des.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* keys[] = {vortaline::kDataFileKey, vortaline::kHelpFileKey, vortaline::kClipPictureKey};
  for (const char* key : keys) {
    std::string text = "unchanged";
    vortaline::ContainerError error = vortaline::ContainerError::None;
    if (vortaline::DecipherContainer(data, size, &text, key, 8, &error)) {
      // The whole blocks before the checksum hold the text; up to 7 bytes past them are ignored,
      // and a file of no whole block is the empty text.
      const size_t whole = (size - 4) - (size - 4) % 8;
      if (whole == 0 ? !text.empty() : whole != text.size() - text.size() % 8 + 8) std::abort();
      std::vector<unsigned char> again = vortaline::EncipherContainer(text, key, 8);
      std::string back;
      if (!vortaline::DecipherContainer(again.data(), again.size(), &back, key, 8) || back != text) std::abort();
    } else if (text != "unchanged" || error == vortaline::ContainerError::None) {
      std::abort();
    }
  }
  // The bare cipher as the clip reader uses it: a destination of exactly the whole blocks.
  if (size <= 1 << 16) {
    std::vector<unsigned char> plain(size - size % 8);
    int length = vortaline::DesCbcDecrypt(0, data, static_cast<int>(size), plain.data(), static_cast<int>(plain.size()),
                                          vortaline::kClipPictureKey, 8);
    if (length > static_cast<int>(plain.size())) std::abort();
  }
  return 0;
}
