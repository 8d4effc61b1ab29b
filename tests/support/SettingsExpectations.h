#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"

namespace qovtest {

// The settings dialog made and hidden on the common page, so that what opens it next has to
// switch the page and show it.
inline void openSettingsElsewhereHidden()
{
    SettingsManager *settings = SettingsManager::instance();
    settings->handleOpenSettings(SettingsPage::Common);
    settings->dialog()->hide();
}

// The settings dialog shows the audio page with the input-device banner up; hides the dialog
// again.
inline void expectAudioSettingsAskingForAnInput()
{
    SettingsManager *settings = SettingsManager::instance();
    EXPECT_EQ(settings->currentPage(), SettingsPage::Audio);
    ASSERT_TRUE(settings->dialog()->isVisible());
    const auto *banner = settings->dialog()->currentPageWidget()->findChild<QWidget *>(
        QStringLiteral("setAudioInputLabel"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible()) << "opened without the input-device banner";
    settings->dialog()->hide();
}

} // namespace qovtest
