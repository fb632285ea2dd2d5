// The high-score table of every game kind and level: records ordered by score, kept as text lines
// "date TAB name TAB category TAB score LF" in the save file.
#pragma once
#include <map>
#include <string>

namespace vortaline {

// One record; its score is the key it is stored under.
struct TScoresTableRec {
  std::string date;      // "%d-%d-%d" of day, month and year
  std::string name;      // the player's name
  std::string kindCode;  // the category: decimal game kind x 100 + level
};

class TScoresTable {
 public:
  TScoresTable() = default;

  // Adds a record for every line with exactly three TABs (carriage returns ignored); other lines
  // are dropped. The records already held stay.
  bool LoadFromText(const std::string& text);
  // Appends the table's lines to out, best first, at most ten per player and category.
  bool SaveToText(std::string& out);
  // Adds the record of one line without its line feed; missing fields stay empty.
  void AddRecordLine(const std::string& line);
  void Clear();
  // Removes every record whose category equals kindCode exactly.
  void EraseKind(const std::string& kindCode);

  // All records, ascending by score; among equal scores in the order added. Readers walk from the
  // end, so the best record, and among equals the one added last, comes first.
  std::multimap<int, TScoresTableRec> records;
  // Scratch counters of SaveToText, keyed by name and category.
  std::map<std::string, int> nameCounts;
};

}  // namespace vortaline
