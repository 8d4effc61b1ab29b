/*
 * A single empty case, which passes once the binary builds and runs.
 */
#include <gtest/gtest.h>

TEST(PianoRollPlaceholder, Builds) { }
