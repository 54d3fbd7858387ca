#include "charts/pedigree.h"

#include <gtest/gtest.h>
