// A save and nothing else, for the test that kills a save at each of its
// system calls: writes the pair "new" in the current folder through the one
// writer, as the importer and the editor do.
#include <cstdio>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "db/database_commit.h"
#include "kill/save_pair.h"

int main() {
  try {
    lin::write_database(lin::kNewPersonRecords, lin::kNewPlaceRecords);
  } catch (const lin::FatalError& e) {
    std::fprintf(stderr, "save_probe: %s\n", e.what());
    return 1;
  }
  return 0;
}
