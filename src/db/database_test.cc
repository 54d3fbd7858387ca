#include "db/database.h"

#include <gtest/gtest.h>
