/*
 * Keeps the two records of a marriage in step by changing both ends. A spouse's record is cleared
 * or given a date and place only when it names the first record back, so a one-sided link never
 * disturbs another marriage.
 */
#include "family/spouse_links.h"

#include "family/family_order.h"

namespace lin {

namespace {

bool is_record(const FamilyDatabase& db, int n) {
  return n >= 1 && n <= static_cast<int>(db.people.size());
}

}  // namespace

void end_marriage(FamilyDatabase& db, int n) {
  PersonFields& p = db.people[n - 1];
  // A record naming itself is left out, or its own marriage date and place would be cleared.
  if (is_record(db, p.spouse) && p.spouse != n) {
    PersonFields& other = db.people[p.spouse - 1];
    if (other.spouse == n) {
      other.spouse = 0;
      other.marriage_date.clear();
      other.marriage_place = 0;
    }
  }
  p.spouse = 0;
}

int record_free_to_marry(const FamilyDatabase& db, int spouse, int partner) {
  if (!is_record(db, spouse)) return 0;
  auto free_for = [&](int r) {
    int s = db.people[r - 1].spouse;
    return s == 0 || s == partner;
  };
  // SPOUSE is preferred even when an earlier record of the same individual is free.
  if (free_for(spouse)) return spouse;
  for (int r : records_of_individual(db, spouse))
    if (free_for(r)) return r;
  return 0;
}

void link_spouses(FamilyDatabase& db, int a, int b) {
  // Both numbers must be set first, because share_marriage copies nothing without the link back.
  db.people[a - 1].spouse = b;
  db.people[b - 1].spouse = a;
  share_marriage(db, a);
}

void share_marriage(FamilyDatabase& db, int n) {
  const PersonFields& p = db.people[n - 1];
  if (!is_record(db, p.spouse)) return;
  PersonFields& other = db.people[p.spouse - 1];
  if (other.spouse != n) return;
  other.marriage_date = p.marriage_date;
  other.marriage_place = p.marriage_place;
}

}  // namespace lin
