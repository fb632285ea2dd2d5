// Fuzzes the settings text parser, getters and writer; a store made with the setters must come
// back from its text unchanged.
// link: engine_config
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/config/OConfig.h"

namespace {

// A well-formed dotted key from a few bytes: components of letters, digits and "_".
std::string KeyFrom(const uint8_t* data, size_t size) {
  static const char alphabet[] = "abcXYZ019_";
  std::string key;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] % 5 == 0 && !key.empty() && key.back() != '.') {
      key += '.';
    } else {
      key += alphabet[data[i] % (sizeof alphabet - 1)];
    }
  }
  if (key.empty() || key.back() == '.') key += 'k';
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  vortaline::OConfig config;
  config.Parse(text.c_str());
  for (const auto& entry : config.values) {
    config.GetInt(entry.first.c_str(), 0);
    config.GetIntList(entry.first.c_str(), ' ');
    config.GetString(entry.first.c_str(), nullptr);
  }
  vortaline::OConfig reparsed;
  reparsed.Parse(config.SaveToString().c_str());

  // Keys and values from the input through the setters: the text must carry them exactly.
  vortaline::OConfig made;
  size_t pos = 0;
  while (pos < size) {
    size_t keyLength = 1 + data[pos] % 6;
    size_t valueLength = pos + 1 < size ? data[pos + 1] % 24 : 0;
    pos += 2;
    if (pos + keyLength > size) break;
    std::string key = KeyFrom(data + pos, keyLength);
    pos += keyLength;
    size_t take = valueLength < size - pos ? valueLength : size - pos;
    std::string value(reinterpret_cast<const char*>(data + pos), take);
    pos += take;
    if (take % 3 == 0)
      made.SetInt(key.c_str(), static_cast<int>(take * 1000003u));
    else
      made.SetString(key.c_str(), value);
  }
  vortaline::OConfig back;
  if (back.Parse(made.SaveToString().c_str()) != 0 || back.values != made.values) std::abort();
  return 0;
}
