#include "Base/Core/Log/LogRedaction.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

QStringList s_lines;

void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_lines.append(message);
}

} // namespace

// A library that prints the link it was handed leaves the ticket out of every log line while
// the redaction lives, and the handler before it is back afterwards.
TEST(LogRedactionTest, LinesHoldingTheSecretGoOnWithoutItWhileItLives)
{
    s_lines.clear();
    const QtMessageHandler before = qInstallMessageHandler(recordingHandler);
    {
        const LogRedaction redaction(QStringLiteral("pc_token=SECRET123"), QStringLiteral("…"));
        qWarning("Unable to detect a web browser to launch '%s'",
            "https://qov.studio/user?pc_token=SECRET123");
        qWarning("an unrelated line");
    }
    qWarning("after pc_token=SECRET123");
    qInstallMessageHandler(before);

    ASSERT_EQ(s_lines.size(), 3);
    EXPECT_EQ(s_lines.at(0),
        QStringLiteral("Unable to detect a web browser to launch 'https://qov.studio/user?…'"));
    EXPECT_EQ(s_lines.at(1), QStringLiteral("an unrelated line"));
    // Gone with it: the recording handler is the one in place again, unredacted.
    EXPECT_EQ(s_lines.at(2), QStringLiteral("after pc_token=SECRET123"));
}
