#include "charts/descendants.h"

#include <gtest/gtest.h>
