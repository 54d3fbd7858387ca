#include "select/name_entry.h"

#include <gtest/gtest.h>
