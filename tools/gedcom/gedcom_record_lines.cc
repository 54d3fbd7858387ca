#include "gedcom/gedcom_record_lines.h"

#include "gedcom/gedcom_lines.h"

namespace lin {

namespace {

std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
  }
  return out;
}

}  // namespace

GedcomRecordLines gedcom_record_lines(const std::string& text) {
  GedcomRecordLines records;
  GedcomReader reader(text);
  GedcomLine line;
  std::string error;
  std::vector<std::string> path;
  std::multiset<std::string>* record = nullptr;
  for (;;) {
    ReadResult r = read_gedcom_line(reader, line, error);
    if (r == ReadResult::kEnd) break;
    if (r == ReadResult::kError) {
      records["(errors)"].insert(error);
      continue;
    }
    const std::string value = unescaped(line.value);
    if (line.level == 0) {
      const std::string key =
          line.xref.empty() ? std::string(line.tag) : std::string(line.xref);
      record = &records[key];
      record->insert("0 " + std::string(line.tag) + " " + value);
      path.assign(1, std::string(line.tag));
      continue;
    }
    path.resize(static_cast<std::size_t>(line.level));
    path.push_back(std::string(line.tag));
    std::string joined;
    for (std::size_t k = 1; k < path.size(); ++k) {
      joined += (k > 1 ? "." : "") + path[k];
    }
    if (record) record->insert(joined + " " + value);
  }
  return records;
}

std::vector<std::string> missing_lines(const std::string& from,
                                       const std::string& in,
                                       const std::set<std::string>& skip) {
  const GedcomRecordLines a = gedcom_record_lines(from);
  const GedcomRecordLines b = gedcom_record_lines(in);
  std::vector<std::string> missing;
  for (const auto& [key, lines] : a) {
    if (skip.count(key)) continue;
    auto other = b.find(key);
    if (other == b.end()) {
      missing.push_back(key + ": no such record");
      continue;
    }
    std::multiset<std::string> left = other->second;
    for (const std::string& l : lines) {
      auto at = left.find(l);
      if (at == left.end()) {
        missing.push_back(key + ": " + l);
      } else {
        left.erase(at);
      }
    }
  }
  return missing;
}

}  // namespace lin
