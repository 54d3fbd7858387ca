#include "report_cli/store_report.h"

#include <algorithm>
#include <vector>

#include "relations/full_relationship_report.h"
#include "relations/graph_relations.h"
#include "relations/store_graph.h"
#include "report/report_line.h"
#include "report_cli/store_people.h"
#include "report_cli/store_person_lookup.h"
#include "shell/settings.h"
#include "state.h"
#include "store/name_lookup.h"
#include "store/store.h"
#include "store/transaction.h"
#include "text/folded_name.h"
#include "text/transliterate.h"

namespace lin {

namespace {

// Form feed, cancel condensed print, 1/6 inch line spacing: what every
// report of the chart module sends the printer first.
constexpr std::string_view kNewPageCodes =
    "\f\x12\x1b"
    "2";

std::string centred(const std::string& text) {
  const std::size_t columns = 80;
  const std::size_t free = text.size() < columns ? columns - text.size() : 0;
  return std::string((free + 1) / 2, ' ') + text;
}

// MM-DD-YY from the platform's MM-DD-YYYY.
std::string short_date(const std::string& date) {
  if (date.size() < 8) return date;
  return date.substr(0, 6) + date.substr(date.size() - 2);
}

// The chart module's report heading, with TITLE (code page 437) and,
// when given, DATES under it.
void heading(State& s, const std::string& title, const std::string& dates) {
  if (on_only_if_yes(s.settings.printer_on))
    s.printer.printer_text(kNewPageCodes);
  s.screen.clear_screen();
  s.report.report_width = 80;
  s.report.report_title = title;
  emit_chart_line(s,
                  std::string(71, '=') + " " + short_date(s.platform.today()));
  emit_chart_line(s, centred(title));
  if (!dates.empty()) emit_chart_line(s, centred(dates));
  emit_chart_line(s, std::string(80, '='));
  emit_chart_line(s, "");
}

// PERSON's name for a report line, with "  (ID=I12)" when ids_on.
std::string label(const State& s, const StorePerson& person) {
  if (!on_unless_no(s.settings.ids_on)) return person.report_name;
  return person.report_name + "  (ID=" + transliterate(person.xref).text + ")";
}

}  // namespace

int store_relations_report(State& s, Store& store, const std::string& first,
                           const std::string& second, bool all,
                           std::FILE* err) {
  ReadTransaction snapshot(store);
  RecordId ids[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    ids[k] = resolve_store_person(store, "lineacle-report",
                                  k == 0 ? first : second, err);
    if (ids[k] == 0) return 1;
  }
  if (ids[0] == ids[1]) {
    std::fprintf(err, "lineacle-report: the same individual twice\n");
    return 1;
  }
  const StorePerson a = *read_store_person(store, ids[0]);
  const StorePerson b = *read_store_person(store, ids[1]);
  StoreGraph graph(store);
  const GraphSearch search = search_relations(graph, a.id, b.id);
  std::vector<FoundRelation> found;
  for (const GraphRelation& r : search.relations) found.push_back(r.relation);

  std::string dates;
  if (on_unless_no(s.settings.dates_on)) {
    dates = transliterate("(b." + a.birth + " d." + a.death + ")").text;
  }
  heading(s, "RELATIONSHIPS to " + label(s, a), dates);
  for (std::string& line :
       relation_lines(s.relation_words, found, a.report_name, b.report_name,
                      a.sex, b.sex, all, search.complete)) {
    emit_chart_line(s, std::move(line));
  }
  emit_chart_line(s, " ");
  return 0;
}

void store_name_scan(State& s, Store& store, const std::string& text) {
  ReadTransaction snapshot(store);
  heading(s, "NAMES Containing '" + transliterate(text).text + "'", "");
  const std::string wanted = folded_name(text);
  if (wanted.empty()) return;
  RecordId last = 0;
  for (const NameHit& hit :
       find_names_holding(store, wanted, static_cast<std::size_t>(-1))) {
    if (hit.record == last) continue;
    last = hit.record;
    const std::optional<StorePerson> p = read_store_person(store, hit.record);
    if (!p) continue;
    std::string line = transliterate(p->xref).text;
    line.resize(std::max<std::size_t>(line.size() + 2, 10), ' ');
    line += p->report_name;
    const std::string years = life_years(p->birth, p->death);
    if (!years.empty()) line += "  " + transliterate(years).text;
    emit_chart_line(s, std::move(line));
  }
}

}  // namespace lin
