// A test fixture of the forms over a family store: the chart view written
// from the store of the current folder, as the saves over it expect. Kept
// apart so that a screen's test need not see the GEDCOM names the view's
// builder brings.
#pragma once

#include "store/store_records.h"

namespace lin {

// Writes the chart view around ROOT from the store of the current folder.
void write_view_from_store(RecordId root);

}  // namespace lin
