// Dates as people type them into a form or on the command line, read into
// the 9 characters the importer stores in a record (the year always in
// characters 6 to 9).
#pragma once

#include <string>
#include <string_view>

namespace lin {

// A date as typed: the 9 characters stored in a record, or why it cannot
// be read. Typed forms: "12 MAR 1890", "12.3.1890", "12/3/1890",
// "1890-03-12", "Mar 1890", "March 1890", "1890", "abt 1890", "bef 1890",
// "aft 1890", "est 1890", "cal 1890", "1880-1890", and the stored forms
// themselves ("12Mar1890", "  Mar1890", "abt. 1890"). Small and capital
// letters alike. An empty text reads as no date (ok, stored "").
struct TypedDate {
  bool ok = false;
  std::string stored;  // 9 characters, or "" for no date
  std::string reason;  // when !ok: one line, e.g. "there is no month 13"
};
TypedDate read_typed_date(std::string_view typed);

// TYPED in a form field that held STORED: a text equal to what the form
// showed of STORED (the blanks around it aside) is STORED as it was, even a
// form this reader would not take ("chr. 1890"); anything else is read as
// above. The editing operations read dates this way.
TypedDate read_typed_date(std::string_view typed, std::string_view stored);

}  // namespace lin
