#include "engine/platform/BoxText.h"

namespace platform {

namespace {

// Appends one line of the text, broken to columns.
void WrapLine(const std::string& line, size_t columns, std::string& out) {
  size_t start = 0;
  while (line.size() - start > columns) {
    // The longest head that ends before a space or just after a '/'; a lone leading '/' is none.
    size_t head = 0;
    for (size_t i = 1; i <= columns; ++i) {
      if (line[start + i] == ' ') head = i;
      if (i < columns && line[start + i] == '/') head = i + 1;
    }
    const bool broken = head != 0;
    if (!broken) head = columns;
    size_t shown = head;
    while (broken && shown > 1 && line[start + shown - 1] == ' ') --shown;
    out.append(line, start, shown);
    out += '\n';
    start += head;
    // The space the line was broken at, and any beside it, would open the next line.
    if (broken)
      while (start < line.size() && line[start] == ' ') ++start;
  }
  out.append(line, start, std::string::npos);
}

}  // namespace

std::string WrapBoxText(const std::string& text, size_t columns) {
  if (columns == 0) return text;
  std::string out;
  out.reserve(text.size() + text.size() / columns + 1);
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, out);
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace platform
