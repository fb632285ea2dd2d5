// The settings store: dotted keys ("Game.Options.Sound") to value texts, parsed from and written
// to a text of nested brace blocks. Values stay text (quotes, brackets, escapes included) and are
// converted when read; the store does not know what its keys mean.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace vortaline {

class OConfig {
 public:
  // Empties the store and parses text up to its first zero byte. Returns 0 when the whole text
  // was read, 1 at the first syntax error; values stored before the error stay. Sets failed.
  int Parse(const char* text);

  // The stored integer: "0x" and hex digits, else decimal as atol reads it (white space, sign,
  // digits, clamped to the int range; "12abc" is 12, a quoted text 0). A missing key, or "0x"
  // with no digit, gives defaultValue. failed is 1 only for a missing key.
  int GetInt(const char* key, int defaultValue);
  // The stored list "[1 2 3]": the text inside the brackets split at separator, runs of
  // separators counting as one, each piece read as atol does. A missing key gives an empty list
  // and failed 1; an empty or one-character value gives an empty list and failed 0.
  std::vector<int> GetIntList(const char* key, char separator);
  // The stored quoted text without its quotes and with its escapes decoded (\n \0 \t \" \\),
  // ending at a decoded zero. A missing key gives defaultValue (empty for null) and failed 1.
  std::string GetString(const char* key, const char* defaultValue);

  // Store the decimal form, or the quoted and escaped text, replacing an earlier value.
  void SetInt(const char* key, int value);
  void SetString(const char* key, const std::string& value);

  // The whole store as text: TAB-indented blocks in byte-wise key order, one value a line.
  std::string SaveToString();

  // 0 after a successful read of a key, a parse that reached the end or a write to text; 1 after
  // a read of a missing key or a syntax error.
  unsigned char failed = 0;
  // Full dotted key to stored value text, in byte-wise key order.
  std::map<std::string, std::string> values;

 private:
  int ParseText();
  static bool IsSpace(char c);
  void SkipSpace();
  std::string ReadName();
  int ReadAssign();
  std::string ReadValue();
  std::string ReadListBlock();
  bool AtEnd() const { return position >= text.size(); }

  // The text being parsed; ReadValue overwrites pairs of backslashes in it.
  std::string text;
  size_t position = 0;
  std::string prefix;
};

}  // namespace vortaline
