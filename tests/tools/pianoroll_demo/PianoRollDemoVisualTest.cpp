#include <gtest/gtest.h>

TEST(PianoRollDemoVisual, Placeholder) { }
