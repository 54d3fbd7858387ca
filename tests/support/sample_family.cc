/*
 * Turns the text at LINEACLE_SAMPLE_SOURCE into a database in memory, saves it and returns that
 * same object.
 */
#include "support/sample_family.h"

#include "support/temp_folder.h"

namespace lin {

SampleDatabase write_sample_family() {
  SampleDatabase db = build_sample_database(read_file(LINEACLE_SAMPLE_SOURCE),
                                            "sample_family.txt");
  write_sample_database(db, ".");
  return db;
}

}  // namespace lin
