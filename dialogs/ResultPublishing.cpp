// Level titles, the score server's address and the result scrambling.
#include "dialogs/ResultPublishing.h"

#include <cstdio>

#include "game/AGameWnd.h"

namespace vortaline {

namespace {

constexpr const char* kLevelTitles[kLevelTitleCount] = {
    "Lines Square Novice",  "Lines Square Expert",  "Lines Square Master",  "Lines Hex Novice",
    "Lines Hex Expert",     "Lines Hex Master",     "X-Ray Square Novice",  "X-Ray Square Expert",
    "X-Ray Square Master",  "X-Ray Hex Novice",     "X-Ray Hex Expert",     "X-Ray Hex Master",
    "Chaser Square Novice", "Chaser Square Expert", "Chaser Square Master", "Chaser Hex Novice",
    "Chaser Hex Expert",    "Chaser Hex Master",    "Jumper Square Novice", "Jumper Square Expert",
    "Jumper Square Master", "Jumper Hex Novice",    "Jumper Hex Expert",    "Jumper Hex Master",
};

// A kind or level read from a damaged save file must not index past the tables.
int TitleIndex(int gameKind, int level) {
  // Only kinds 0..7 and levels 0..2 are accepted. The kind's buttonOfGameKind entry picks a group
  // of three titles and the level picks one title in it; for example, group 2 and level 1 give
  // index 7.
  if (gameKind < 0 || gameKind > 7 || level < 0 || level > 2) return 0;
  return buttonOfGameKind[gameKind] * 3 + level;
}

}  // namespace

const std::string& ScoreServerUrl() {
  // Built once, on the first call, from the three constants; every later call returns the same
  // string.
  static const std::string url = std::string(kScoreServerHost) + kScoreServerPath + kScoreServerQuery;
  return url;
}

const std::string& ScoreFragment() {
  static const std::string fragment = "\tvrt\texe";
  return fragment;
}

const char* LevelTitle(int gameKind, int level) { return kLevelTitles[TitleIndex(gameKind, level)]; }

int GameNumber(int gameKind, int level) { return TitleIndex(gameKind, level) + 1; }

void ScrambleResults(const std::string& message, std::string& digits, const ScrambleKey& key) {
  // Two check sums over the message alone: the plain byte sum, and the sum of each byte XOR the
  // key's mask. Only their low eight bits are kept.
  unsigned sum = 0, maskedSum = 0;
  for (char c : message) {
    const unsigned byte = static_cast<unsigned char>(c);
    sum += byte;
    maskedSum += byte ^ key.mask;
  }
  std::string sequence;
  sequence.reserve(message.size() + 2);
  // The two check bytes lead, so a 3-byte message becomes a 5-byte sequence and 15 digits.
  sequence.push_back(static_cast<char>(sum & 0xFF));
  sequence.push_back(static_cast<char>(maskedSum & 0xFF));
  sequence += message;

  digits.clear();
  digits.reserve(sequence.size() * 3);
  // Each output is the XOR of the current byte, the previous plain byte and the table entry at the
  // position modulo 10. For the first byte, the key's start value stands in as the previous byte,
  // and the table repeats every ten bytes.
  unsigned prev = key.start;
  for (size_t i = 0; i < sequence.size(); ++i) {
    const unsigned byte = static_cast<unsigned char>(sequence[i]);
    const unsigned v = (prev ^ byte ^ key.table[i % 10]) & 0xFF;
    char three[4];
    // Any value 0..255 printed with %03u gives exactly three digits, which is what lets the reader
    // split the digits by threes.
    std::snprintf(three, sizeof three, "%03u", v);
    digits += three;
    prev = byte;
  }
}

bool DescrambleResults(const std::string& digits, std::string& message, const ScrambleKey& key) {
  // Fewer than six digits cannot hold the two check bytes, and a length that is not a multiple of
  // three cannot be split.
  if (digits.size() % 3 != 0 || digits.size() < 6) return false;
  std::string sequence;
  unsigned prev = key.start;
  for (size_t i = 0; i * 3 < digits.size(); ++i) {
    unsigned v = 0;
    for (size_t k = 0; k < 3; ++k) {
      const char c = digits[i * 3 + k];
      if (c < '0' || c > '9') return false;
      v = v * 10 + unsigned(c - '0');
    }
    // Three digits can reach 999, but only values a byte could have produced are accepted.
    if (v > 255) return false;
    const unsigned byte = (v ^ prev ^ key.table[i % 10]) & 0xFF;
    sequence.push_back(static_cast<char>(byte));
    // The chain continues with the recovered plain byte, matching prev = byte on the scrambling
    // side.
    prev = byte;
  }
  unsigned sum = 0, maskedSum = 0;
  // The sums start at index 2, so they cover only the message, the same range the scrambler
  // summed.
  for (size_t i = 2; i < sequence.size(); ++i) {
    const unsigned byte = static_cast<unsigned char>(sequence[i]);
    sum += byte;
    maskedSum += byte ^ key.mask;
  }
  if (static_cast<unsigned char>(sequence[0]) != (sum & 0xFF) ||
      static_cast<unsigned char>(sequence[1]) != (maskedSum & 0xFF))
    return false;
  message = sequence.substr(2);
  return true;
}

}  // namespace vortaline
