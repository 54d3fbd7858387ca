#include "shell/menu_engine.h"

#include <gtest/gtest.h>
