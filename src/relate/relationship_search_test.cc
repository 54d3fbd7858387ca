#include "relate/relationship_search.h"

#include <gtest/gtest.h>
