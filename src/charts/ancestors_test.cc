#include "charts/ancestors.h"

#include <gtest/gtest.h>
