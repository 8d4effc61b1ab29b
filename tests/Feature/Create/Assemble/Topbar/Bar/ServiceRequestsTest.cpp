/*
 * Asks the settings manager for two pages in turn and checks that the dialog exists and that its
 * page and page button follow each request.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"

TEST(SettingsManagerRequests, OpensTheDialogOnTheAskedPage)
{
    SettingsManager *settings = SettingsManager::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, SettingsManager::instance());

    settings->handleOpenSettings(SettingsPage::Audio, QVariant(true));
    ASSERT_NE(settings->dialog(), nullptr);
    EXPECT_EQ(settings->currentPage(), SettingsPage::Audio);
    EXPECT_TRUE(settings->dialog()->pageButton(SettingsPage::Audio)->isChecked());

    settings->handleOpenSettings(SettingsPage::Upgrade, QVariant());
    EXPECT_EQ(settings->currentPage(), SettingsPage::Upgrade);
    EXPECT_TRUE(settings->dialog()->pageButton(SettingsPage::Upgrade)->isChecked());
    EXPECT_TRUE(settings->dialog()->isVisible());
    // The manager is a shared instance, so the dialog is hidden here and not left on screen for
    // later tests.
    settings->dialog()->hide();
}
