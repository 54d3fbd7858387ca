#include "draw/decimal_text.h"

#include <cmath>

namespace lin {

void put_decimal(std::string& out, double number, int decimals) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  // Written by hand: a chart holds some hundred thousand numbers, and
  // to_chars spent more on them than on all the rest of the file.
  const double scaled = number * kScale[decimals];
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15) {
    out += '0';
    return;
  }
  long long units = std::llround(scaled);
  if (units == 0) {
    out += '0';
    return;
  }
  if (units < 0) {
    out += '-';
    units = -units;
  }
  char digits[24];
  int n = 0;
  int fraction = decimals;
  // The fraction's digits, last first, without its trailing zeros.
  while (fraction > 0 && units % 10 == 0) {
    units /= 10;
    --fraction;
  }
  for (int k = 0; k < fraction; ++k) {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (fraction > 0) digits[n++] = '.';
  do {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  while (n > 0) out += digits[--n];
}

}  // namespace lin
