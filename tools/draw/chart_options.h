// What a drawn chart is asked to show: the choices of lineacle-draw's
// options, shared by every layout.
#pragma once

namespace lin {

enum class Colouring {
  mono,        // white boxes and sectors: prints well anywhere
  line,        // the father's line blue, the mother's red
  generation,  // one pale colour for each generation
};

struct ChartOptions {
  int generations = 4;  // 0 for as many as there are (descendants)
  bool ids = false;     // the identifier under the name
  bool circle = false;  // fans: a full circle instead of a half
  Colouring colour = Colouring::mono;
};

}  // namespace lin
