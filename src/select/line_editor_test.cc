#include "select/line_editor.h"

#include <gtest/gtest.h>
