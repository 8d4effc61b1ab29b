/*
 * Checks the text, level and source position of the messages that failed assertions log, and
 * whether the program goes on afterwards. The online functions and the A_ASSERT macros log a
 * critical line and return, so those tests read the captured log. The unreachable marker ends the
 * process and therefore needs death tests.
 */
#include <gtest/gtest.h>

#include "Base/Core/Assert/QOVAssert.h"
#include "support/LogCapture.h"

namespace {

TEST(QOVAssertTest, FailedAssertLogsOneCriticalLineAndContinues)
{
    LogCapture log;
    qov_assert_online("item", "source/Base/Core/QWidget/QWidgetHelper.cpp", 12);
    // ASSERT rather than EXPECT, because first() below needs an entry.
    ASSERT_EQ(log.entries().size(), 1);
    const LogCapture::Entry e = log.entries().first();
    EXPECT_EQ(e.type, QtCriticalMsg);
    EXPECT_EQ(e.message,
        "!!A_ASSERT failed: \"item\" in file source/Base/Core/QWidget/QWidgetHelper.cpp, line 12");
    EXPECT_EQ(e.file, "source/Base/Core/QWidget/QWidgetHelper.cpp");
    EXPECT_EQ(e.line, 12);
    EXPECT_EQ(e.category, "default");
}

TEST(QOVAssertTest, MacrosLogOnlyWhenTheConditionFails)
{
    LogCapture log;
    int reached = 0;
    A_ASSERT(1 + 1 == 2);
    // Fails while reached is 0. The increment after it shows that execution went on.
    A_ASSERT(reached == 1);
    ++reached;
    // reached is 1 by now, so this one fails too and gives the second line.
    A_ASSERT_X(reached == 0, "place", "explanation");
    ++reached;
    EXPECT_EQ(reached, 2);
    const QStringList lines = log.messages(QtCriticalMsg);
    ASSERT_EQ(lines.size(), 2);
    // __FILE__ is relative to the checkout
    EXPECT_TRUE(lines[0].startsWith("!!A_ASSERT failed: \"reached == 1\" in file "
                                    "tests/Base/Core/Assert/QOVAssertTest.cpp, line "));
    // The comparison stops before the line number, which moves with every edit above.
    EXPECT_TRUE(
        lines[1].startsWith("!!A_ASSERT failed in place: \"explanation\"(reached == 0), file "
                            "tests/Base/Core/Assert/QOVAssertTest.cpp, line "));
}

TEST(QOVAssertTest, UnreachableOnlineLogsAndReturns)
{
    LogCapture log;
    qov_unreachable_online("a.cpp", 7);
    EXPECT_EQ(log.messages(QtCriticalMsg),
        QStringList {"A_UNREACHABLE was reached on file a.cpp, line 7."});
}

TEST(QOVAssertDeathTest, UnreachableMarkerStopsTheProcess)
{
    // Runs the child process from the start of the test binary instead of only forking, which
    // matters if other threads exist by then.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(A_UNREACHABLE(),
        "A_UNREACHABLE was reached on file tests/Base/Core/Assert/QOVAssertTest.cpp");
    // The text is matched as a regular expression against the child's error output.
    EXPECT_DEATH(
        qov_unreachable_assert("b.cpp", 3), "A_UNREACHABLE was reached on file b.cpp, line 3.");
}

} // namespace
