// The interface's buttons, labels, switchers and feedback, in small worlds.

#include <gtest/gtest.h>

TEST(UiGame, Builds) {}
