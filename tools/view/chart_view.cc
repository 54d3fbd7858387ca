#include "view/chart_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "db/database_commit.h"
#include "db/database_files.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/statement.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "store/view_stamp.h"

namespace lin {

namespace {

// Record n (from 1) stands for the individual whose records it is among:
// an individual's records lie together, from its first.
std::vector<RecordId> record_people_of(const BuiltDatabase& built,
                                       const std::vector<RecordId>& people) {
  std::vector<RecordId> map(built.person_records.size(), 0);
  std::vector<std::pair<int, std::size_t>> firsts;
  for (std::size_t i = 0; i < built.first_record.size(); ++i) {
    if (built.first_record[i] > 0) firsts.emplace_back(built.first_record[i], i);
  }
  std::sort(firsts.begin(), firsts.end());
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    const std::size_t end = k + 1 < firsts.size()
                                ? static_cast<std::size_t>(firsts[k + 1].first)
                                : map.size() + 1;
    for (std::size_t r = static_cast<std::size_t>(firsts[k].first); r < end;
         ++r) {
      map[r - 1] = people[firsts[k].second];
    }
  }
  return map;
}

std::string joined(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

// The bytes of the regular file NAME of the current folder; nullopt when
// there is none (or something else is in its place).
std::optional<std::string> file_bytes(const char* name) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw file_error(name, error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

int index_of(const StoreModel& model, RecordId person) {
  auto found = std::find(model.people.begin(), model.people.end(), person);
  return found == model.people.end()
             ? -1
             : static_cast<int>(found - model.people.begin());
}

}  // namespace

ChartView chart_view_of(const StoreModel& model, int root) {
  ChartView view;
  const GedcomModel& m = model.model;
  view.selection = select_individuals(m, root);
  view.built = build_records(m, view.selection);
  view.record_people = record_people_of(view.built, model.people);
  view.root = model.people[static_cast<std::size_t>(root)];
  std::string_view xref = m.individuals[static_cast<std::size_t>(root)].xref;
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') {
    xref = xref.substr(1, xref.size() - 2);
  }
  view.root_xref = std::string(xref);
  return view;
}

int default_view_root(const StoreModel& model, const std::string& wanted) {
  const GedcomModel& m = model.model;
  if (m.individuals.empty()) return -1;
  if (!wanted.empty()) {
    const std::string xref = "@" + wanted + "@";
    for (std::size_t i = 0; i < m.individuals.size(); ++i) {
      if (m.individuals[i].xref == xref) return static_cast<int>(i);
    }
  }
  long records = 0;
  for (const GedcomIndividual& p : m.individuals) records += records_for(p);
  if (records <= kMaxIndividuals) return 0;
  const LargestLine largest = largest_direct_line(m);
  if (largest.size != 0) return largest.person;
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    if (has_relatives(m, static_cast<int>(i))) return static_cast<int>(i);
  }
  return largest.person;
}

std::string write_chart_view(Transaction& tx, const ChartView& view) {
  const std::string individuals = joined(view.built.person_records);
  const std::string places = joined(view.built.place_records);
  const std::string stamp = view_fingerprint(individuals, places);
  write_view_map(tx, view.record_people);
  write_meta(tx, kViewRootKey, view.root_xref);
  write_meta(tx, kViewStampKey, stamp);
  // A store that does not sync its commits (for measuring) has its view
  // written the same way.
  return write_view_database(stamp, view.built.person_records,
                             view.built.place_records,
                             tx.store().options().durable
                                 ? Durability::kSynced
                                 : Durability::kUnsynced);
}

void finish_view_write() { finish_view_database(); }

namespace {

// Whether STORE holds more individuals than the view has records, counted
// no further than that.
bool more_than_a_view(Store& store) {
  Statement q(store,
              "SELECT COUNT(*) FROM (SELECT 1 FROM record WHERE kind = 1 "
              "LIMIT 1000)");
  return q.step() && q.integer(0) > kMaxIndividuals;
}

// The view around ROOT read from the store by need: the individuals the
// choice reads (those it takes and their nearest kin, whose families it
// counts) are made complete, and the choice made again over them, until
// it reads no one incomplete: then it is the choice over the whole store.
// nullopt when the choice takes everyone it can reach and would go on to
// people unrelated to ROOT: the whole store is needed for that.
std::optional<ChartView> chart_view_by_need(Store& store, RecordId root) {
  StorePart part(store);
  std::vector<RecordId> incomplete = {root};
  while (!incomplete.empty()) {
    part.complete(incomplete);
    incomplete.clear();
    const StoreModel model = part.model({});
    const GedcomModel& m = model.model;
    const int index = index_of(model, root);
    const Selection selection = select_individuals(m, index);
    auto need = [&](int person) {
      const RecordId id = model.people[static_cast<std::size_t>(person)];
      if (!part.is_complete(id)) incomplete.push_back(id);
    };
    for (std::size_t i = 0; i < m.individuals.size(); ++i) {
      if (!selection.chosen[i]) continue;
      need(static_cast<int>(i));
      const GedcomIndividual& p = m.individuals[i];
      auto members = [&](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t k = first; k < first + count; ++k) {
          const GedcomFamily& f = m.families[m.family_lists[k]];
          if (f.husband >= 0) need(f.husband);
          if (f.wife >= 0) need(f.wife);
          for (std::uint32_t c = 0; c < f.child_count; ++c) {
            need(m.children[f.first_child + c]);
          }
        }
      };
      members(p.first_child_family, p.child_family_count);
      members(p.first_spouse_family, p.spouse_family_count);
    }
    std::sort(incomplete.begin(), incomplete.end());
    incomplete.erase(std::unique(incomplete.begin(), incomplete.end()),
                     incomplete.end());
    if (!incomplete.empty()) continue;
    // Everyone it could reach taken: the unrelated would come next.
    if (selection.people == static_cast<long>(m.individuals.size())) {
      return std::nullopt;
    }
    std::vector<RecordId> chosen;
    for (std::size_t i = 0; i < m.individuals.size(); ++i) {
      if (selection.chosen[i]) chosen.push_back(model.people[i]);
    }
    // The same individuals, now with the names and events of the chosen.
    const StoreModel detailed = part.model(chosen);
    ChartView view;
    view.selection = selection;
    view.built = build_records(detailed.model, selection);
    view.record_people = record_people_of(view.built, detailed.people);
    view.root = root;
    std::string_view xref =
        detailed.model.individuals[static_cast<std::size_t>(index)].xref;
    view.root_xref = std::string(xref.substr(1, xref.size() - 2));
    return view;
  }
  return std::nullopt;
}

}  // namespace

ChartView chart_view_around(Store& store, RecordId root) {
  ReadTransaction snapshot(store);
  if (root != 0 && more_than_a_view(store) &&
      read_brief_record(store, root).has_value()) {
    if (std::optional<ChartView> view = chart_view_by_need(store, root)) {
      return std::move(*view);
    }
  }
  const StoreModel model = read_store_model(store);
  int index = root == 0 ? -1 : index_of(model, root);
  if (index < 0) {
    index = default_view_root(model, read_meta(store, kViewRootKey).value_or(""));
  }
  if (index < 0) {
    throw StoreError(StoreFault::kInvalid,
                     store.path() + ": the family holds no individual");
  }
  return chart_view_of(model, index);
}

ChartView rebuild_chart_view(Store& store, RecordId root,
                             std::string* warning) {
  Transaction tx(store);
  if (root == 0) {
    const std::string xref = read_meta(store, kViewRootKey).value_or("");
    if (!xref.empty()) root = find_identifier(store, xref);
  }
  ChartView view = chart_view_around(store, root);
  std::string said = write_chart_view(tx, view);
  tx.commit();
  finish_view_write();
  if (warning != nullptr) *warning = std::move(said);
  return view;
}

ViewState chart_view_state(Store& store) {
  recover_interrupted_save();
  const std::optional<std::string> individuals =
      file_bytes(kIndividualsFileName);
  const std::optional<std::string> places = file_bytes(kPlaceFileName);
  const bool no_pair = (!individuals || individuals->empty()) &&
                       (!places || places->empty());
  const std::optional<std::string> stamp = read_meta(store, kViewStampKey);
  if (!stamp) return no_pair ? ViewState::kNoView : ViewState::kChangedElsewhere;
  if (no_pair) return ViewState::kNoView;
  const std::string fingerprint =
      view_fingerprint(individuals.value_or(""), places.value_or(""));
  if (fingerprint == *stamp) return ViewState::kCurrent;
  const std::optional<std::string> pending = file_bytes(kViewPendingFileName);
  if (pending && *pending == fingerprint + "\n") return ViewState::kStale;
  return ViewState::kChangedElsewhere;
}

std::string changed_view_message() {
  return std::string(kIndividualsFileName) + " and " + kPlaceFileName +
         " were changed by another program since the family store wrote "
         "them; they are left as they are (lineacle-view --take puts their "
         "changes into the store)";
}

SettledView settle_chart_view(Store& store) {
  SettledView settled;
  settled.state = chart_view_state(store);
  switch (settled.state) {
    case ViewState::kCurrent:
      finish_view_write();
      break;
    case ViewState::kNoView:
      if (!read_meta(store, kViewStampKey)) break;
      [[fallthrough]];
    case ViewState::kStale: {
      const ChartView view = rebuild_chart_view(store, 0);
      settled.message =
          std::string(kIndividualsFileName) + " and " + kPlaceFileName +
          (settled.state == ViewState::kStale
               ? " were left by an interrupted save"
               : " were missing") +
          "; the chart view was rebuilt from the family store around " +
          view.root_xref;
      break;
    }
    case ViewState::kChangedElsewhere:
      settled.message = changed_view_message();
      break;
  }
  return settled;
}

}  // namespace lin
