#include "console/printer.h"

#include <gtest/gtest.h>
