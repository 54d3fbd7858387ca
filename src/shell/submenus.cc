/*
 * Runs the submenus: each loops on run_menu, acts on the chosen item and shows its bar again until
 * Esc or QUIT hands control back to the caller. The choices work together through s.settings:
 * SELECT fills in an individual, other items change settings, and a later RUN uses what it finds
 * there, whichever submenu put it there. No submenu checks for a selection before RUN; that is
 * left to what RUN calls.
 */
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
#include "shell/menu_text.h"
#include "shell/title_lines.h"
#include "state.h"

namespace lin {
namespace {

// The IDs and DATES menus hold NO and YES alike.
static_assert(ids_items::kNo == dates_items::kNo &&
              ids_items::kYes == dates_items::kYes);

// A yes/no setting's menu, IDs or DATES; Esc leaves SETTING alone.
void yes_no_menu(State& s, int menu, std::string& setting) {
  // Esc gives 0, which matches neither case, so the setting keeps its text. The labels of the IDs
  // menu serve DATES too because the assertion above ties their values.
  switch (run_menu(s, menu)) {
    case ids_items::kNo:
      setting = "N";
      break;
    case ids_items::kYes:
      setting = "Y";
      break;
  }
}

// The second individual is chosen by the same selection as the first: the
// two pairs are exchanged around it, so it fills second_person and
// second_name while the first selection is kept aside.
void select_second_individual(State& s) {
  Settings& t = s.settings;
  // Name and number move together so that they go on meaning the same person. With person 1 first
  // and person 2 second, the entry starts from the name of 2; picking 5 and swapping back gives 1
  // and 5.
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
    // A break leaves only the switch and so shows the menu again; return alone ends the loop.
    switch (run_menu(s, menus::kPedigree)) {
      case pedigree_items::kSelect:
        select_individual(s);
        break;
      case pedigree_items::kRun:
        pedigree_chart(s);
        // The bar is redrawn by run_menu but the title lines are not, so they are restored here
        // whether or not the chart ran.
        draw_title_lines(s);
        break;
      case pedigree_items::kGenerations:
        enter_generations(s);
        break;
      case pedigree_items::kDates:
        dates_menu(s);
        break;
      case pedigree_items::kIds:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void descendants_menu(State& s) {
  for (;;) {
    switch (run_menu(s, menus::kDescendants)) {
      case descendants_items::kSelect:
        select_individual(s);
        break;
      case descendants_items::kRun:
        descendants_chart(s);
        draw_title_lines(s);
        break;
      case descendants_items::kDates:
        dates_menu(s);
        break;
      case descendants_items::kIds:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void ancestors_menu(State& s) {
  for (;;) {
    switch (run_menu(s, menus::kAncestors)) {
      case ancestors_items::kSelect:
        select_individual(s);
        break;
      case ancestors_items::kRun:
        ancestors_chart(s);
        draw_title_lines(s);
        break;
      case ancestors_items::kGenerations:
        enter_generations(s);
        break;
      case ancestors_items::kDates:
        dates_menu(s);
        break;
      case ancestors_items::kIds:
        ids_menu(s);
        break;
      default:
        return;
    }
  }
}

void family_menu(State& s) {
  for (;;) {
    switch (run_menu(s, menus::kFamily)) {
      case family_items::kSelect:
        select_individual(s);
        break;
      case family_items::kRun:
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
    switch (run_menu(s, menus::kRelations)) {
      case relations_items::kSelect:
        relations_select_menu(s);
        break;
      case relations_items::kRun:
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
    switch (run_menu(s, menus::kScan)) {
      case scan_items::kSelect:
        // select_individual serves the other submenus' SELECT too, so the flag must be on for this
        // call alone.
        s.settings.partial_name_mode = true;
        select_individual(s);
        s.settings.partial_name_mode = false;
        // The name may now be a fragment such as "DAMS", which the number of an earlier person
        // must not accompany.
        s.settings.selected_person = 0;
        break;
      case scan_items::kRun:
        // Another submenu's SELECT may have set a number since; selected_name is left as the text
        // to look for.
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
    switch (run_menu(s, menus::kRelationsSelect)) {
      case relations_select_items::kFirst:
        select_individual(s);
        break;
      case relations_select_items::kSecond:
        select_second_individual(s);
        break;
      default:
        return;
    }
  }
}

void ids_menu(State& s) { yes_no_menu(s, menus::kIds, s.settings.ids_on); }

void dates_menu(State& s) {
  yes_no_menu(s, menus::kDates, s.settings.dates_on);
}

}  // namespace lin
