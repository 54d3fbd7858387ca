#include "db/person_record.h"

#include <gtest/gtest.h>
