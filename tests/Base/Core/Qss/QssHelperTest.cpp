#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include "Base/Core/Qss/QssHelper.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

class QssHelperTest : public TempHomeTest
{
protected:
    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = m_home.tempDir() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

TEST_F(QssHelperTest, ReadsAFileOnceAndReusesItsText)
{
    const QString path = writeFile("a.qss", "QWidget#w { color: #9087F6; } /* \xE2\x9C\x93 */");
    QWidget first, second;
    QssHelper::installFileQss(path, &first);
    EXPECT_EQ(first.styleSheet(), QString::fromUtf8("QWidget#w { color: #9087F6; } /* \u2713 */"));

    QFile::remove(path); // the second install must not need the file any more
    QssHelper::installFileQss(path, &second);
    EXPECT_EQ(second.styleSheet(), first.styleSheet());
}

TEST_F(QssHelperTest, UnreadableFileIsLoggedAndLeavesTheWidgetAlone)
{
    const QString path = m_home.tempDir() + "/missing.qss";
    QWidget widget;
    widget.setStyleSheet("QWidget { color: red; }");
    LogCapture log;
    QssHelper::installFileQss(path, &widget);
    EXPECT_EQ(widget.styleSheet(), "QWidget { color: red; }");
    ASSERT_EQ(log.count(QtInfoMsg), 1);
    EXPECT_TRUE(log.messages(QtInfoMsg).first().endsWith(QString("\"%1\" read failed").arg(path)));

    // not cached: once the file exists it is read
    writeFile("missing.qss", "QWidget { color: blue; }");
    QssHelper::installFileQss(path, &widget);
    EXPECT_EQ(widget.styleSheet(), "QWidget { color: blue; }");
    QssHelper::installFileQss(path, nullptr); // ignored
}

} // namespace
