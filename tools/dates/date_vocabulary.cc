#include "dates/date_vocabulary.h"

namespace lin {

namespace {

constexpr auto kGedcomWords = qualifier_words_read_in<kGedcomDate>();
constexpr auto kEraWords = qualifier_words_read_in<kGedcomEra>();
constexpr auto kTypedWords = qualifier_words_read_in<kTypedDate>();

template <std::size_t N>
DateKind named_in(const std::array<QualifierWord, N>& words,
                  std::string_view word) {
  for (const QualifierWord& q : words) {
    if (q.word == word) return q.kind;
  }
  return DateKind::kNone;
}

const Qualifier* qualifier(DateKind kind) {
  for (const Qualifier& q : kQualifiers) {
    if (q.kind == kind) return &q;
  }
  return nullptr;
}

}  // namespace

int gregorian_month_number(std::string_view code) {
  const std::span<const Month> months = months_of(DateCalendar::kGregorian);
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i].code == code) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string_view gedcom_keyword(DateKind kind) {
  const Qualifier* q = qualifier(kind);
  return q == nullptr ? "" : q->keyword;
}

DateKind kind_of_keyword(std::string_view word) {
  if (word.empty()) return DateKind::kNone;
  for (const Qualifier& q : kQualifiers) {
    if (q.keyword == word) return q.kind;
  }
  return DateKind::kNone;
}

std::string_view stored_prefix(DateKind kind) {
  const Qualifier* q = qualifier(kind);
  return q == nullptr ? "" : q->stored;
}

DateKind qualifier_named(std::string_view word, DateForm form) {
  switch (form) {
    case kGedcomDate:
      return named_in(kGedcomWords, word);
    case kGedcomEra:
      return named_in(kEraWords, word);
    case kTypedDate:
      return named_in(kTypedWords, word);
    case kStoredDate:
      break;
  }
  return DateKind::kNone;
}

}  // namespace lin
