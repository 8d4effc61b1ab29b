#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Feature/Settings/SettingsManager.h"
#include "support/LogCapture.h"

TEST(SettingsManagerRequests, KeepsTheLastPageAndArgument)
{
    SettingsManager *settings = SettingsManager::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, SettingsManager::instance());
    const int before = settings->openSettingsCount();
    QSignalSpy requested(settings, &SettingsManager::openSettingsRequested);
    LogCapture log;
    settings->handleOpenSettings(SettingsManager::Audio, QVariant(true));
    EXPECT_EQ(settings->openSettingsCount(), before + 1);
    EXPECT_EQ(settings->lastPage(), 2);
    EXPECT_EQ(settings->lastArgument(), QVariant(true));
    EXPECT_TRUE(log.contains("open settings requested"));
    settings->handleOpenSettings(SettingsManager::Upgrade, QVariant());
    EXPECT_EQ(settings->lastPage(), 3);
    EXPECT_FALSE(settings->lastArgument().isValid());
    EXPECT_EQ(requested.count(), 2);
}
