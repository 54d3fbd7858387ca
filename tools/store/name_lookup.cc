#include "store/name_lookup.h"

#include "store/store.h"

namespace lin {

std::vector<NameHit> find_names_starting(Store& store, std::string_view prefix,
                                         std::size_t limit) {
  store.need_indexes();
  std::vector<NameHit> hits;
  // The range [prefix, prefix + U+10FFFF) in byte order holds every UTF-8
  // text that begins with PREFIX, and lets the index do the search.
  const std::string upper = std::string(prefix) + "\xF4\x8F\xBF\xBF";
  Statement& q = store.statement(
      "SELECT record, sid, value, folded FROM name WHERE folded >= ? AND "
      "folded < ? "
      "ORDER BY folded, record, sid LIMIT ?");
  q.bind(1, prefix).bind(2, upper).bind(3, static_cast<std::int64_t>(limit));
  while (q.step()) {
    hits.push_back({q.integer(0), static_cast<int>(q.integer(1)),
                    std::string(q.text(2)), std::string(q.text(3))});
  }
  return hits;
}

std::vector<NameHit> find_names_holding(Store& store, std::string_view part,
                                        std::size_t limit) {
  std::vector<NameHit> hits;
  Statement& q = store.statement(
      "SELECT record, sid, value, folded FROM name WHERE instr(folded, ?) > 0 "
      "ORDER BY record, sid LIMIT ?");
  q.bind(1, part).bind(2, static_cast<std::int64_t>(limit));
  while (q.step()) {
    hits.push_back({q.integer(0), static_cast<int>(q.integer(1)),
                    std::string(q.text(2)), std::string(q.text(3))});
  }
  return hits;
}

}  // namespace lin
