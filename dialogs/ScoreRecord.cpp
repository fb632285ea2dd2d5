// High-score categories, qualification and record lines.
#include "dialogs/ScoreRecord.h"

#include <cstdio>

namespace vortaline {

// Kind 3 and level 2 give "302". This text is compared with each record's kindCode.
std::string CategoryText(int gameKind, int level) { return std::to_string(gameKind * 100 + level); }

std::vector<const TScoresTableRec*> BestOfCategory(const TScoresTable& table, const std::string& category,
                                                   int max, std::vector<int>* scores) {
  std::vector<const TScoresTableRec*> best;
  if (scores) scores->clear();
  // The walk starts from the table's last entry and goes backward, so the highest score comes
  // first. It stops once max records of the category are collected; a max of 0 or less collects
  // none.
  for (auto it = table.records.rbegin(); it != table.records.rend() && int(best.size()) < max; ++it) {
    if (it->second.kindCode != category) continue;
    best.push_back(&it->second);
    if (scores) scores->push_back(it->first);
  }
  return best;
}

bool EarnsPlace(const TScoresTable& table, const std::string& category, int score) {
  if (score < 1) return false;
  std::vector<int> scores;
  BestOfCategory(table, category, kShownRecords, &scores);
  // scores.back() is the lowest of the collected scores. With fewer than ten records, any positive
  // score qualifies.
  return int(scores.size()) < kShownRecords || score >= scores.back();
}

std::string RecordDate(const std::tm& local) {
  char text[48];
  // No zero padding: 5 March 2026 gives "5-3-126".
  std::snprintf(text, sizeof text, "%d-%d-%d", local.tm_mday, local.tm_mon + 1, local.tm_year);
  return text;
}

std::string PrintableOnly(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) kept += c;
  return kept;
}

std::string EntryName(const std::string& typed) {
  std::string name = PrintableOnly(typed);
  // The cut comes after control characters are dropped, so the 15 counts only the characters kept.
  if (name.size() > size_t(kNameLength)) name.resize(size_t(kNameLength));
  return name.empty() ? kAnonymousName : name;
}

std::string RecordLine(const std::string& date, const std::string& name, const std::string& category, int score) {
  char scoreText[16];
  std::snprintf(scoreText, sizeof scoreText, "%7d", score);
  // The score is right-aligned in seven columns; 1234 becomes three blanks followed by 1234.
  return date + '\t' + name + '\t' + category + '\t' + scoreText;
}

}  // namespace vortaline
