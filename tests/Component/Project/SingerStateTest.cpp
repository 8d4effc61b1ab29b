#include <gtest/gtest.h>

#include "Component/Project/SingerState.h"
#include "support/LogCapture.h"

namespace {

TEST(SingerStateTest, TextFormsRoundTrip)
{
    for (const char *text : {"Unmixed", "Unsaved", "Saved", "Changed"})
        EXPECT_EQ(getSingerStateStr(parseSingerStateStr(text)), text);
}

TEST(SingerStateTest, UnknownValuesAndTextsAreRefused)
{
    LogCapture log;
    EXPECT_EQ(getSingerStateStr(static_cast<SingerState>(4)), "");
    EXPECT_TRUE(log.contains("Invalid SingerState enum value used."));

    log.clear();
    EXPECT_EQ(static_cast<int>(parseSingerStateStr("")), -1);
    EXPECT_EQ(log.count(QtWarningMsg), 0);
    EXPECT_EQ(static_cast<int>(parseSingerStateStr("saved")), -1);
    EXPECT_TRUE(log.contains("Unsupported SingerState field saved"));
}

} // namespace
