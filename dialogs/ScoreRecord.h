// The high-score rules the game-over and high-score dialogs share, as plain functions over the
// table: categories, who earns a place, the ten best of a category, and the record line.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "game/TScoresTable.h"

namespace vortaline {

constexpr int kShownRecords = 10;
constexpr int kNameLength = 15;
constexpr char kAnonymousName[] = "Anonymous";

// "%d" of gameKind x 100 + level.
std::string CategoryText(int gameKind, int level);
// The category's best records, best first (among equal scores the one added last), at most max.
std::vector<const TScoresTableRec*> BestOfCategory(const TScoresTable& table, const std::string& category,
                                                   int max, std::vector<int>* scores = nullptr);
// A positive score earns the name entry unless ten records of the category stand and it is below
// the tenth; an equal score still ranks tenth, since the newest of equals comes first.
bool EarnsPlace(const TScoresTable& table, const std::string& category, int score);
// Day, month (1..12) and years since 1900: "14-12-126" for 14 December 2026.
std::string RecordDate(const std::tm& local);
// Control characters out (they would split the record's fields), cut to 15, empty as "Anonymous".
std::string EntryName(const std::string& typed);
// Without control characters, as the edit box would have taken the name when typed.
std::string PrintableOnly(const std::string& text);
// date TAB name TAB category TAB "%7d" of the score.
std::string RecordLine(const std::string& date, const std::string& name, const std::string& category, int score);

}  // namespace vortaline
