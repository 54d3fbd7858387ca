#include "relate/relationship_names.h"

#include <gtest/gtest.h>
