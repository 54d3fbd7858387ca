// The reports lineacle-report writes from the whole family store rather
// than the chart view: relations by the full search between any two of
// its individuals, and the scan of every individual's names. They look as
// the chart module's reports do (its heading, its rules), but name people
// in full and by their identifiers.
#pragma once

#include <cstdio>
#include <string>

namespace lin {

class Store;
struct State;

// The RELATIONS report of the full search over STORE for the individuals
// FIRST and SECOND name (see store_person_lookup.h), through S's report
// outputs (the report file, the printer) as S's settings say (dates_on,
// ids_on): the heading "RELATIONSHIPS to" the first in full, then the
// relation lines (every further relation too with ALL) and a " " line.
// Returns 0; 1 after one message on ERR, writing nothing, when a text
// names no one, several, or both the same individual.
int store_relations_report(State& s, Store& store, const std::string& first,
                           const std::string& second, bool all, std::FILE* err);

// The name scan over STORE: the heading "NAMES Containing 'TEXT'", then
// one line for each individual one of whose names holds TEXT, case and
// accents ignored, in the store's order: identifier, name in full, years
// of birth and death.
void store_name_scan(State& s, Store& store, const std::string& text);

}  // namespace lin
