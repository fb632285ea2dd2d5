// What the high-score dialog sends to the score server: the level titles and game numbers, the
// server's address, and the scrambling that carries a result in the address's query as digits.
#pragma once
#include <string>

namespace vortaline {

// The score server; the one place its host is set. Only the path and query below are fixed.
constexpr char kScoreServerHost[] = "https://scores.quillmarsh.example";
constexpr char kScoreServerPath[] = "/cgi-bin/gameres.pl";
constexpr char kScoreServerQuery[] = "?g=vrt&e=";

// The fixed values of the scrambling; the score server holds the same ones to read a result.
struct ScrambleKey {
  unsigned char mask;
  unsigned char start;
  unsigned char table[10];
};
constexpr ScrambleKey kResultScrambleKey = {0xA7, 0x3C, {0x5E, 0x91, 0x0B, 0xD4, 0x62, 0x3F, 0xC8, 0x17, 0xAD, 0x70}};

// Host + path + query start; the scrambled digits are appended to it.
const std::string& ScoreServerUrl();
// TAB "vrt" TAB "exe": the end of every results message.
const std::string& ScoreFragment();

constexpr int kLevelTitleCount = 24;
// The title of a game kind (0..7) and level (0..2); an out-of-range pair gives the first title.
const char* LevelTitle(int gameKind, int level);
// 1..24: the title's index + 1, sent with a published result; 1 for an out-of-range pair.
int GameNumber(int gameKind, int level);

// Three decimal digits per byte of [sum, masked sum, message...], each byte chained to the one
// before it; the bytes count as 0..255 whatever the sign of char.
void ScrambleResults(const std::string& message, std::string& digits,
                     const ScrambleKey& key = kResultScrambleKey);
// The inverse, for the server side and for checking: false when the digits are malformed or the
// check bytes do not match.
bool DescrambleResults(const std::string& digits, std::string& message,
                       const ScrambleKey& key = kResultScrambleKey);

}  // namespace vortaline
