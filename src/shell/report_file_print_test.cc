#include "shell/report_file_print.h"

#include <gtest/gtest.h>
