// Numbers as the SVG and PDF files write them: plain decimals with a fixed
// number of places at most, the same bytes whatever the locale.
#pragma once

#include <string>

namespace lin {

// Appends NUMBER rounded to DECIMALS (0 to 6) places, without trailing
// zeros or a point with nothing after it: "12.5", "3", "-0.25"; a number
// that rounds to zero (or is not finite) as "0".
void put_decimal(std::string& out, double number, int decimals = 2);

}  // namespace lin
