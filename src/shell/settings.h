// The settings every chart reads. They live for one run and start at the same
// values every time. Yes/no settings are the texts "Y" and "N".
#pragma once

#include <string>
#include <string_view>

namespace lin {

// The two ways a yes/no setting is read, which differ for any other text
// (report_file_on starts empty): on only when it is "Y", or on unless it is
// "N".
inline bool on_only_if_yes(std::string_view setting) { return setting == "Y"; }
inline bool on_unless_no(std::string_view setting) { return setting != "N"; }

struct Settings {
  std::string base_name = "LNACLE";
  std::string printer_on = "N";
  std::string ids_on = "N";
  std::string dates_on = "N";
  std::string pause_on = "Y";
  std::string report_file_on;  // empty at start: only "Y" means open
  std::string generations_text = "4";
  int selected_person = 0;
  std::string selected_name;
  int second_person = 0;
  std::string second_name;
  // On only while the SCAN submenu's SELECT takes a partial name.
  bool partial_name_mode = false;
};

}  // namespace lin
