// The sample family of examples/sample_family.txt as a database, for tests
// that run the charts or the programs on real-sized data.
#pragma once

#include "sample/sample_source.h"

namespace lin {

// Builds the sample family as the sample tool does and writes it as
// LNACLE.DB1 and LNACLE.DB2 in the current folder; returns what it wrote.
SampleDatabase write_sample_family();

}  // namespace lin
