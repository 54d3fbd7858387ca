#include "console/cp437.h"

#include <gtest/gtest.h>
