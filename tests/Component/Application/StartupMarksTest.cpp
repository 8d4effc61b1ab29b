#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "Component/Application/StartupMarks.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"

namespace {

QList<QByteArray> namesIn(const QString &path)
{
    QFile file(path);
    QList<QByteArray> names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            names << line.split(' ').first();
    }
    return names;
}

class StartupMarksTest : public ::testing::Test
{
protected:
    QString marksPath() const { return m_dir.filePath(QStringLiteral("marks")); }

    QTemporaryDir m_dir;
};

TEST_F(StartupMarksTest, MarksTheFirstExposeOfAHiddenWindowOnce)
{
    const ScopedEnv marks(StartupMarks::kFileVariable, marksPath().toUtf8());
    QWidget widget;
    widget.resize(320, 200);
    widget.winId();
    StartupMarks::markAtFirstExpose(widget.windowHandle(), QStringLiteral("StudioShown"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(marksPath())) << "marked while hidden";

    widget.show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !namesIn(marksPath()).isEmpty(); }));
    EXPECT_EQ(namesIn(marksPath()), QList<QByteArray> {"StudioShown"});

    // Shown again after a hide: still the one mark.
    widget.hide();
    widget.show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return widget.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(namesIn(marksPath()), QList<QByteArray> {"StudioShown"});
}

TEST_F(StartupMarksTest, WithoutTheMarkFileNothingWatchesTheWindow)
{
    QWidget widget;
    widget.winId();
    {
        const ScopedEnv unset(StartupMarks::kFileVariable, QByteArray());
        StartupMarks::markAtFirstExpose(widget.windowHandle(), QStringLiteral("StudioShown"));
        StartupMarks::markAtFirstExpose(nullptr, QStringLiteral("StudioShown"));
    }
    // A file named only afterwards gets nothing from that window.
    const ScopedEnv marks(StartupMarks::kFileVariable, marksPath().toUtf8());
    widget.show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return widget.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(marksPath()));
}

} // namespace
