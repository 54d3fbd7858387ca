/*
 * Builds a two-person family in memory and hands it to write_family for encoding and saving.
 */
#include "support/married_couple.h"

#include "family/family_database.h"

namespace lin {

void write_married_couple(const std::string& husband, const std::string& wife,
                          const std::string& place) {
  FamilyDatabase db;
  // The number matches the position counted from 1, as read_family demands of each record.
  db.people.push_back({.number = 1,
                       .sex = '1',
                       .spouse = 2,
                       .marriage_place = 1,
                       .name = husband});
  db.people.push_back({.number = 2,
                       .sex = '2',
                       .spouse = 1,
                       .marriage_place = 1,
                       .name = wife});
  // The first place pushed is number 1, which both marriage_place fields name.
  db.places.push_back(place);
  write_family(db);
}

}  // namespace lin
