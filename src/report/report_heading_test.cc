#include "report/report_heading.h"

#include <gtest/gtest.h>
