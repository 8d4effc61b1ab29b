/*
 * Captures stdout and checks the text that QOV_SDK_LOG writes: prefix, joined pieces and newline,
 * also with several threads logging at once. One shared regular expression describes a whole line
 * without its newline.
 */
#include "DebugLog.h"

#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Function name and line number are left open, since the pattern has to fit calls from a test body
// and from a lambda.
const char kLinePattern[]
    = R"(\[QOV_SDK_LOG\]\[2\.0\.1_15\] \[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] \[DebugLogTest\.cpp\]\[[^\]]+:\d+\] .*)";

TEST(DebugLog, LineHasTagTimeFileFunctionLineAndJoinedPieces)
{
    StdoutCapture capture;
    // Has to stay directly above the log statement, whose line number it computes.
    const int line = __LINE__ + 1;
    QOV_SDK_LOG << "rate " << 48000 << ", gain " << 0.5 << ", id " << -7LL;
    const std::string text = capture.text();

    const std::string expectedTail
        = "[DebugLogTest.cpp][TestBody:" + std::to_string(line) + "] rate 48000, gain 0.5, id -7\n";
    // A shorter text would wrap the unsigned subtraction below and make substr throw.
    ASSERT_GE(text.size(), expectedTail.size());
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
    // The newline is cut off because the dot in the pattern does not match line ends.
    EXPECT_TRUE(std::regex_match(text.substr(0, text.size() - 1), std::regex(kLinePattern)))
        << text;
}

TEST(DebugLog, LinesOfConcurrentThreadsNeverInterleave)
{
    StdoutCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                QOV_SDK_LOG << "thread " << t << " line " << i << " with some padding text";
        });
    for (std::thread &thread : threads)
        thread.join();

    std::istringstream lines(capture.text());
    std::string line;
    int count = 0;
    const std::regex pattern(kLinePattern);
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_TRUE(std::regex_match(line, pattern)) << line;
    }
    EXPECT_EQ(count, 800);
}

TEST(DebugLog, TimeTextIsBracketedLocalTime)
{
    const std::string time = qov::DebugLog::localTimeText();
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\])")))
        << time;
}

} // namespace
