#include "relate/name_scan.h"

#include <gtest/gtest.h>
