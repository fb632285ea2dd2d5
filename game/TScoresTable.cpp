// Reading and writing the high-score lines.
#include "game/TScoresTable.h"

#include <climits>
#include <cstdint>
#include <iterator>

namespace vortaline {
namespace {

constexpr int kRecordsPerPlayerAndKind = 10;

// atol on a 32-bit long: white space, an optional sign, digits; an overflow clamps to the range.
int ReadScore(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

// Field splitting shared by both readers: the first three TABs end the date, the name and the
// category; a later TAB only empties the buffer.
struct LineReader {
  void EndField() {
    if (tabs == 0) record.date = buffer;
    if (tabs == 1) record.name = buffer;
    if (tabs == 2) record.kindCode = buffer;
    buffer.clear();
    ++tabs;
  }
  void Reset() {
    record = TScoresTableRec();
    buffer.clear();
    tabs = 0;
  }
  TScoresTableRec record;
  std::string buffer;
  int tabs = 0;
};

}  // namespace

bool TScoresTable::LoadFromText(const std::string& text) {
  LineReader reader;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool last = i + 1 == text.size();
    if (!last || c == '\n') {
      if (c == '\t') {
        reader.EndField();
        continue;
      }
      if (c == '\r') continue;
      if (c != '\n') {
        reader.buffer += c;
        continue;
      }
    }
    // A line feed, or the text's last character, which joins the score as it stands.
    if (reader.tabs == 3) {
      if (c != '\n') reader.buffer += c;
      records.emplace(ReadScore(reader.buffer), reader.record);
    }
    reader.Reset();
  }
  return true;
}

bool TScoresTable::SaveToText(std::string& out) {
  for (auto& counter : nameCounts) counter.second = 0;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const TScoresTableRec& record = it->second;
    // A TAB cannot stand inside a field, so it keeps "X10" of one category apart from "X" of
    // category "10...".
    if (++nameCounts[record.name + '\t' + record.kindCode] > kRecordsPerPlayerAndKind) continue;
    out += record.date + '\t' + record.name + '\t' + record.kindCode + '\t' + std::to_string(it->first) + '\n';
  }
  return true;
}

void TScoresTable::AddRecordLine(const std::string& line) {
  LineReader reader;
  for (char c : line) {
    if (c == '\t')
      reader.EndField();
    else
      reader.buffer += c;
  }
  records.emplace(ReadScore(reader.buffer), reader.record);
}

void TScoresTable::Clear() {
  records.clear();
  nameCounts.clear();
}

void TScoresTable::EraseKind(const std::string& kindCode) {
  for (auto it = records.begin(); it != records.end();) it = it->second.kindCode == kindCode ? records.erase(it) : std::next(it);
}

}  // namespace vortaline
