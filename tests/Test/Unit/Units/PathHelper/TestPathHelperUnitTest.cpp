/*
 * Compares the debug lines of the path helper unit with a fixed list, for one run and for two on
 * the same object. The log prefix is cut off first.
 */
#include <gtest/gtest.h>

#include "Test/Unit/Units/PathHelper/TestPathHelperUnit.h"
#include "support/LogCapture.h"

namespace {

// The log prefix ("[file:function:line] ") is not part of what the entry shows.
QStringList withoutPrefix(const QStringList &messages)
{
    QStringList texts;
    // "[file:exec:12] baseName =  somefile" becomes "baseName =  somefile": the cut falls two
    // characters after the first "] " begins.
    for (const QString &message : messages)
        texts.append(message.mid(message.indexOf(QLatin1String("] ")) + 2));
    return texts;
}

// Compared by position, so the two equal "component.mid" lines both have to appear.
const QStringList kExpected {
    "baseName =  somefile",
    "lastComponent =  somefile.fmt",
    "pathExtension =  fmt",
    "deleteLastComponent =  file://this/somefolder",
    "deleteExtension =  file://this/somefolder/somefile",
    "appendComponent =  file://this/somefolder/component",
    "appendComponent =  file://this/somefolder/component.mid",
    "appendComponent =  file://this/somefolder/component.mid",
    "appendExtension =  file://this/somefolder/somefile.wav",
    "appendExtension =  file://this/somefolder/somefile.mp4",
};

TEST(TestPathHelperUnitTest, LogsTheTenResultsInOrderOnEveryRun)
{
    TestPathHelperUnit unit;
    LogCapture log;

    unit.exec();
    EXPECT_EQ(withoutPrefix(log.messages(QtDebugMsg)), kExpected);
    unit.exec();
    // The capture keeps the lines of the first run, hence the doubled list.
    EXPECT_EQ(withoutPrefix(log.messages(QtDebugMsg)), kExpected + kExpected);
    EXPECT_EQ(log.messages().size(), 20) << "debug lines only";
}

} // namespace
