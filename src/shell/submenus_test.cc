#include "shell/submenus.h"

#include <gtest/gtest.h>
