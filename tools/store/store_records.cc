#include "store/store_records.h"

#include <algorithm>

namespace lin {

namespace {

template <typename Visit>
void each_structure(const StoreRecord& r, Visit visit) {
  for (const Name& s : r.names) visit(s.sid, s.parent, s.position);
  for (const Event& s : r.events) visit(s.sid, s.parent, s.position);
  for (const Citation& s : r.citations) visit(s.sid, s.parent, s.position);
  for (const NoteLink& s : r.notes) visit(s.sid, s.parent, s.position);
  for (const MediaLink& s : r.media) visit(s.sid, s.parent, s.position);
  for (const RepositoryLink& s : r.repositories) {
    visit(s.sid, s.parent, s.position);
  }
  for (const Extra& s : r.extras) visit(s.sid, s.parent, s.position);
  for (const Link& l : r.links) {
    if (l.family == r.id) visit(l.family_sid, 0, l.family_position);
    if (l.person == r.id) visit(l.person_sid, 0, l.person_position);
  }
}

}  // namespace

int next_sid(const StoreRecord& record) {
  int most = 0;
  each_structure(record,
                 [&](int sid, int, int) { most = std::max(most, sid); });
  return most + 1;
}

int next_position(const StoreRecord& record, int parent) {
  int most = -1;
  each_structure(record, [&](int, int p, int position) {
    if (p == parent) most = std::max(most, position);
  });
  return most + 1;
}

}  // namespace lin
