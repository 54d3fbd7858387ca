#include "maintain/edit_operations.h"

namespace lin {

namespace {

EditResult not_yet() {
  EditResult r;
  r.outcome = EditOutcome::kFailed;
  r.message = "editing is not available yet";
  return r;
}

}  // namespace

PersonEdit person_form(const FamilyDatabase&, int) { return {}; }
std::string individual_name(const FamilyDatabase&, int) { return {}; }
std::vector<int> individual_records(const FamilyDatabase&, int n) {
  return {n};
}
std::string place_name(const FamilyDatabase&, int) { return {}; }
TypedDate read_typed_date(std::string_view) { return {}; }
std::vector<int> matching_places(const FamilyDatabase&, std::string_view) {
  return {};
}
PersonLookup find_individual(const FamilyDatabase&, std::string_view) {
  return {};
}
EditResult add_person(const PersonEdit&, const EditOptions&) {
  return not_yet();
}
EditResult change_person(int, const PersonEdit&, const EditOptions&) {
  return not_yet();
}
EditResult marry_person(int, const PersonEdit&, const EditOptions&) {
  return not_yet();
}
EditResult delete_person(int, DeleteScope) { return not_yet(); }
EditResult rename_place(int, std::string_view) { return not_yet(); }
EditResult merge_place(int, int) { return not_yet(); }
UndoInfo undo_info() { return {}; }
EditResult undo_change() { return not_yet(); }
FamilyRead read_current_family() { return {}; }

}  // namespace lin
