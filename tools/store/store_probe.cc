// A second program for the store's tests: holds the family while writing,
// is killed in the middle of a transaction, or adds people in a loop beside
// another one. Not installed.
//   lineacle_store_probe hold PATH      writes, says "holding", commits at
//                                       the end of its standard input
//   lineacle_store_probe bulk PATH N    writes N people in one transaction,
//                                       says "written" and waits to be killed
//   lineacle_store_probe add PATH N W   adds N people named W1..WN, one
//                                       transaction each, and says how many
//   lineacle_store_probe save PATH      adds one person with an undo entry
//   lineacle_store_probe load PATH N    replaces the family with N people
//                                       in a family load, says "written",
//                                       commits at the end of its input
//   lineacle_store_probe replace PATH N the same, committed at once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/family_load.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"

namespace {

void say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void wait_for_end_of_input() {
  char c;
  while (read(0, &c, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  try {
    lin::Store store(argv[2]);
    if (mode == "save") {
      lin::Transaction tx(store, "Added Killed, Kate");
      lin::add_test_person(tx, {.given = "Kate", .surname = "Killed"});
      tx.commit();
      return 0;
    }
    if (mode == "hold") {
      lin::Transaction tx(store, "Added Held, Harry");
      lin::add_test_person(tx, {.given = "Harry", .surname = "Held"});
      say("holding\n");
      wait_for_end_of_input();
      tx.commit();
      return 0;
    }
    if (mode == "bulk" && argc == 4) {
      // A small cache: the transaction's pages spill into the log file
      // long before it would commit.
      store.execute("PRAGMA cache_size = 16");
      lin::Transaction tx(store);
      lin::generate_store_tree(tx, std::atoi(argv[3]));
      say("written\n");
      wait_for_end_of_input();
      return 0;  // never committed
    }
    if ((mode == "load" || mode == "replace") && argc == 4) {
      // As in bulk: the load's pages leave the cache long before its
      // commit.
      if (mode == "load") store.execute("PRAGMA cache_size = 16");
      lin::FamilyLoad load(store);
      lin::generate_store_tree(load.transaction(), std::atoi(argv[3]));
      if (mode == "load") {
        say("written\n");
        wait_for_end_of_input();
      }
      load.commit();
      return 0;
    }
    if (mode == "add" && argc == 5) {
      const int count = std::atoi(argv[3]);
      int added = 0;
      while (added < count) {
        const std::string given = argv[4] + std::to_string(added + 1);
        try {
          lin::Transaction tx(store, "Added Loop, " + given);
          lin::add_test_person(tx, {.given = given, .surname = "Loop"});
          tx.commit();
          ++added;
        } catch (const lin::StoreError& e) {
          if (e.fault() != lin::StoreFault::kBusy) throw;
        }
      }
      std::printf("%d\n", added);
      return 0;
    }
  } catch (const lin::StoreError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 2;
}
