// The date of an event in the family store as typed into a form: read as
// every form reads a date, kept as GEDCOM writes it, with the key and the
// years that sorting and checking need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lin {

struct EventDate {
  bool ok = false;
  std::string reason;  // when !ok: why it cannot be read
  std::string date;    // "12 MAR 1890", "ABT 1890", "BET 1880 AND 1890", ""
  std::optional<std::int64_t> date_key;  // plain Gregorian dates only
  std::optional<int> year_from, year_to;
};

// TYPED as a store's event date ("12.3.1890" -> "12 MAR 1890"); an empty
// text is no date.
EventDate read_event_date(std::string_view typed);

}  // namespace lin
