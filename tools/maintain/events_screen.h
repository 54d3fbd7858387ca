// The screen of a person's other events in the family store (baptism,
// burial, residence, occupation, custom events...): a boxed list from
// which an event is added, changed or deleted, each a store transaction of
// its own, a long note edited over several rows, and the sources cited on
// an event listed and attached.
#pragma once

#include "store/store_records.h"

namespace lin {

class Store;
struct State;

// Lists PERSON's events in the box of rows 6-21, the first highlighted. Up
// and Down move; A adds an event, C or Enter changes the one highlighted, D
// deletes it after NO/YES, S shows its sources; Esc leaves. The event form
// takes a kind (a word such as "burial", a GEDCOM tag, or any other text
// for a custom event), a text (an occupation's), a date as every form
// reads one, a place and a note; F3 on the note, or a note longer than a
// row, opens the note editor. A change that meets another program's
// change gets a row-25 notice and the list as the store now holds it.
// Leaves everything below the title lines blank.
// REQUIRES: PERSON is an individual of STORE.
void events_screen(State& s, Store& store, RecordId person);

}  // namespace lin
