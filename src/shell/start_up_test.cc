#include "shell/start_up.h"

#include <gtest/gtest.h>
