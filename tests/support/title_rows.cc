/*
 * Compares whole rows, blanks included, and goes on to the next row after a mismatch.
 */
#include "support/title_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "support/screen_text.h"

namespace lin {

void expect_title_rows(const Screen& screen) {
  EXPECT_EQ(row_text(screen, 1),
            padded(padded("Lineacle", 43) + "Family History for the Terminal"));
  // 71 dashes and the 9 characters of the version fill 80 columns.
  EXPECT_EQ(row_text(screen, 2), std::string(71, '-') + " Ver 1.10");
  EXPECT_EQ(row_text(screen, 5), std::string(80, '='));
}

}  // namespace lin
