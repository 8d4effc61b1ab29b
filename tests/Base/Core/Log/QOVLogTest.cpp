#include <gtest/gtest.h>

#include "Base/Core/Log/QOVLog.h"
#include "support/LogCapture.h"

namespace {

void logSomething(const QString &path)
{
    QOV_LOG_INFO << "makeSureFolderExists:" << path << "has been created.";
}

TEST(QOVLogTest, LinesCarryTheSourceLocationPrefixAndBlankSeparatedParts)
{
    LogCapture log;
    logSomething("/tmp/x y");
    ASSERT_EQ(log.entries().size(), 1);
    const LogCapture::Entry e = log.entries().first();
    EXPECT_EQ(e.type, QtInfoMsg);
    EXPECT_EQ(e.category, "default");
    EXPECT_EQ(e.function, "logSomething");
    EXPECT_EQ(e.message,
        QStringLiteral(
            "[QOVLogTest:logSomething:%1] makeSureFolderExists: /tmp/x y has been created.")
            .arg(e.line));
}

} // namespace
