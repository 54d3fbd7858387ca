#include "shell/options.h"

#include <gtest/gtest.h>
