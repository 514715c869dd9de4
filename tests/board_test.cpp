#include <gtest/gtest.h>
#include "engine.h"
TEST(Board, Placeholder) { SUCCEED(); }
