#include "console/files.h"

#include <gtest/gtest.h>
