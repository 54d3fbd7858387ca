#include "charts/ancestors.h"

#include "state.h"

namespace lin {

void ancestors_chart(State&) {}
std::string append_life_years(State&, const std::string& text, int) {
  return text;
}

}  // namespace lin
