#include "shell/submenus.h"

#include <utility>

#include "charts/ancestors.h"
#include "charts/descendants.h"
#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "relate/name_scan.h"
#include "relate/relationship_search.h"
#include "select/name_entry.h"
#include "shell/menu_engine.h"
#include "shell/title_lines.h"
#include "state.h"

namespace lin {
namespace {

constexpr int kPedigreeMenu = 2;
constexpr int kDescendantsMenu = 3;
constexpr int kAncestorsMenu = 4;
constexpr int kFamilyMenu = 5;
constexpr int kRelationsMenu = 6;
constexpr int kScanMenu = 7;
constexpr int kRelationsSelectMenu = 8;
constexpr int kIdsMenu = 10;
constexpr int kDatesMenu = 11;

// A yes/no setting's menu: NO (1) and YES (2); Esc leaves SETTING alone.
void yes_no_menu(State& s, int menu, std::string& setting) {
  switch (run_menu(s, menu)) {
    case 1:
      setting = "N";
      break;
    case 2:
      setting = "Y";
      break;
  }
}

// The second individual is chosen by the same selection as the first: the
// two pairs are exchanged around it, so it fills second_person and
// second_name while the first selection is kept aside.
void select_second_individual(State& s) {
  Settings& t = s.settings;
  std::swap(t.selected_name, t.second_name);
  std::swap(t.selected_person, t.second_person);
  select_individual(s);
  std::swap(t.selected_name, t.second_name);
  std::swap(t.selected_person, t.second_person);
}

}  // namespace

// In every submenu the default case is Esc (0) or QUIT, the last item.

void pedigree_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kPedigreeMenu)) {
      case 1:
        select_individual(s);
        break;
      case 2:
        pedigree_chart(s);
        draw_title_lines(s);
        break;
      case 3:
        enter_generations(s);
        break;
      case 4:
        dates_menu(s);
        break;
      case 5:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void descendants_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kDescendantsMenu)) {
      case 1:
        select_individual(s);
        break;
      case 2:
        descendants_chart(s);
        draw_title_lines(s);
        break;
      case 3:
        dates_menu(s);
        break;
      case 4:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void ancestors_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kAncestorsMenu)) {
      case 1:
        select_individual(s);
        break;
      case 2:
        ancestors_chart(s);
        draw_title_lines(s);
        break;
      case 3:
        enter_generations(s);
        break;
      case 4:
        dates_menu(s);
        break;
      case 5:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void family_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kFamilyMenu)) {
      case 1:
        select_individual(s);
        break;
      case 2:
        family_group_sheet(s);
        draw_title_lines(s);
        break;
      default:
        return;
    }
  }
}

void relations_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kRelationsMenu)) {
      case 1:
        relations_select_menu(s);
        break;
      case 2:
        relationship_search(s);
        draw_title_lines(s);
        break;
      default:
        return;
    }
  }
}

void scan_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kScanMenu)) {
      case 1:
        s.settings.partial_name_mode = true;
        select_individual(s);
        s.settings.partial_name_mode = false;
        s.settings.selected_person = 0;
        break;
      case 2:
        s.settings.selected_person = 0;
        partial_name_scan(s);
        draw_title_lines(s);
        break;
      default:
        return;
    }
  }
}

void relations_select_menu(State& s) {
  for (;;) {
    switch (run_menu(s, kRelationsSelectMenu)) {
      case 1:
        select_individual(s);
        break;
      case 2:
        select_second_individual(s);
        break;
      default:
        return;
    }
  }
}

void ids_menu(State& s) { yes_no_menu(s, kIdsMenu, s.settings.ids_on); }

void dates_menu(State& s) { yes_no_menu(s, kDatesMenu, s.settings.dates_on); }

}  // namespace lin
