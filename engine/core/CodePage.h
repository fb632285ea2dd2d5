// The program's single-byte code page, Windows-1252: characters the keyboard, the clipboard
// and the text renderer exchange are bytes of it.
#pragma once
#include <cstdint>
#include <string>

namespace vortaline {

// Unicode code point of a Windows-1252 byte (undefined bytes map to themselves).
uint32_t Cp1252ToUnicode(unsigned char byte);
// Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(uint32_t codePoint);
// UTF-8 text to Windows-1252; characters without a byte and malformed sequences are dropped.
std::string Utf8ToCp1252(const std::string& utf8);
// Windows-1252 text to UTF-8.
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace vortaline
