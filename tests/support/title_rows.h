// The title rows (1, 2 and 5) as every screen of the chart module shows them,
// checked the same way by every test that expects them.
#pragma once

namespace lin {

class Screen;

void expect_title_rows(const Screen& screen);

}  // namespace lin
