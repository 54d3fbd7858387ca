#include "select/browser.h"

#include <gtest/gtest.h>
