#include "maintain/event_date.h"

#include "console/text.h"
#include "dates/date_vocabulary.h"
#include "gedcom/stored_date.h"
#include "maintain/typed_date.h"

namespace lin {

EventDate read_event_date(std::string_view typed) {
  EventDate out;
  const TypedDate t = read_typed_date(typed);
  if (!t.ok) {
    out.reason = t.reason;
    return out;
  }
  out.ok = true;
  if (t.stored.empty()) return out;
  const StoredDate d = read_stored_date(t.stored);
  if (d.kind == DateKind::kNone) return out;
  if (d.kind == DateKind::kPhrase) {
    out.date = "(" + d.phrase + ")";
    return out;
  }
  out.date = gedcom_date(d, GedcomVersion::k551).value;
  switch (d.kind) {
    case DateKind::kBefore:
    case DateKind::kTo:
      out.year_to = d.year;
      break;
    case DateKind::kAfter:
    case DateKind::kFrom:
      out.year_from = d.year;
      break;
    case DateKind::kRange:
      out.year_from = d.year;
      out.year_to = d.later_year;
      break;
    default:
      out.year_from = out.year_to = d.year;
      break;
  }
  if (d.kind == DateKind::kExact && d.calendar == DateCalendar::kGregorian) {
    out.date_key = std::int64_t{d.year} * 10000 +
                   gregorian_month_number(d.month) * 100 +
                   (d.month.empty() ? 0 : d.day);
  }
  return out;
}

}  // namespace lin
