// The indented ancestors chart of up to 11 generations.
#pragma once

#include <string>

namespace lin {

struct State;

void ancestors_chart(State& s);

// TEXT, followed by " (" birth year "-" death year ")" from the individual's
// record unless dates_on is "N".
std::string append_life_years(State& s, const std::string& text,
                              int individual);

}  // namespace lin
