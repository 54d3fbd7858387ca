#include "charts/family_group.h"

#include <gtest/gtest.h>
