// The settings every chart reads. They live for one run and start at the same
// values every time. Yes/no settings are the texts "Y" and "N".
#pragma once

#include <string>

namespace lin {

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
