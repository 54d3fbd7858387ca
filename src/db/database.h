// Opening the family database, loading the person tables, and the check every
// chart makes before it runs.
#pragma once

#include "db/database_commit.h"
#include "db/person_record.h"

namespace lin {

struct State;

// Redraws the menu choice, finishes or undoes an interrupted save of the
// pair (saying which in a row-25 notice after loading), (re)opens base_name
// ".DB1" and ".DB2" (LNACLE.DB1 and LNACLE.DB2, created empty when missing) as
// one pair (open_database_pair) and fills the person tables
// (load_person_tables).
void load_database(State& s);

// Fills the person tables from the individuals file as it is open, stopping
// at the first record whose own number is not its position, and never past
// 999; then says what RECOVERED did in a row-25 notice (nothing for
// kNothing). Shows the blinking loading message on row 10 meanwhile and
// blanks columns 1-79 of that row afterwards. Parent and spouse numbers
// outside 1..person_count read as 0.
// REQUIRES: files 1 and 2 opened as one pair (open_database_pair).
void load_person_tables(State& s, const RecoveredSave& recovered = {});

// Loads the database when nothing is loaded; false (after showing the
// empty-database notice) when it holds nobody even then.
bool ensure_database_loaded(State& s);

// ensure_database_loaded, then false (after showing the select-first
// notice) when no individual is selected: true when a chart can run.
bool check_run_ready(State& s);

void show_select_first_notice(State& s);

// Record N of the individuals file (zero bytes beyond its end or for N < 1).
PersonRecord read_person_record(State& s, long n);

}  // namespace lin
