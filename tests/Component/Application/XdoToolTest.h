#pragma once

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include "support/TempHome.h"

namespace studiotest {

// A test of the real program on the X server its xvfb-run entry starts (that entry sets
// QOV_TEST_OWN_X_SERVER; elsewhere it is skipped, so no window opens on a developer's
// desktop), driven with xdotool. Grabs are kept in the folder that keptGrabsVariable names,
// when it is set.
class XdoToolTest : public TempHomeTest
{
protected:
    explicit XdoToolTest(const char *keptGrabsVariable)
        : m_keptGrabsVariable(keptGrabsVariable)
    { }

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QOV_TEST_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the X server of the xvfb-run entry";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (Debian package xdotool)";
    }

    void keep(const QImage &grab, const QString &name) const
    {
        const QString folder = qEnvironmentVariable(m_keptGrabsVariable);
        if (!folder.isEmpty() && QDir().mkpath(folder))
            grab.save(QDir(folder).filePath(name), "PNG");
    }

private:
    const char *m_keptGrabsVariable;
};

} // namespace studiotest
