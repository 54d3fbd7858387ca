#include "report/report_line.h"

#include <gtest/gtest.h>
