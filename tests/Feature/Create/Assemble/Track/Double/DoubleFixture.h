#pragma once

// The arrangement fixture in a home of its own (the dialog's choices and the analytics
// staging file land there), with the Double dialog answered in place of the user.

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStringList>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Feature/Create/Assemble/Track/DoubleDialog.h"
#include "Feature/Create/Assemble/Track/DoubleSimilarityControl.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Platform/Analytics/Sdk.h"
#include "support/TempHome.h"

namespace double_test {

class DoubleFixture : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ArrangementFixture::SetUp();
        // The fixture's tracks went in before the view: its header column learns of them
        // here, so that the copies' headers land in step with the project.
        state->announceProjectContent();
    }

    void TearDown() override
    {
        DoubleDialog::setAnswerer({});
        if (m_analyticsOn)
            AnalyticsPlugin::shutdown(true);
        flushDeletes();
        ArrangementFixture::TearDown();
    }

    // Events stay in the staging file of this home: no sink is configured.
    void startAnalytics()
    {
        UserDefaults::remove(AnalyticsPlugin::settingsFilePath(), AnalyticsPlugin::kSettingsGroup,
            AnalyticsPlugin::kSinkUrlKey);
        m_analyticsOn = AnalyticsPlugin::initSetup();
        ASSERT_TRUE(m_analyticsOn);
    }

    // The "close_reason" of every staged "DoublePanelClose", oldest first.
    static QStringList closeReasons()
    {
        // The file follows the queue off the tracking thread.
        sensors_analytics::Sdk::WaitForStaging();
        QFile file(FileManager::getSensorsStagingPath() + QStringLiteral("/")
            + AnalyticsPlugin::stagingFile);
        QStringList reasons;
        if (!file.open(QIODevice::ReadOnly))
            return reasons;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value("event").toString() == "DoublePanelClose")
                reasons.append(
                    record.value("properties").toObject().value("close_reason").toString());
        }
        return reasons;
    }

    static QVariant stored(const QString &key)
    {
        return UserDefaults::getVariant(
            DoubleDialog::getStateSettingFilePath(), DoubleDialog::kStateGroup, key);
    }

    static void store(const QString &key, const QVariant &value)
    {
        UserDefaults::setVariant(
            DoubleDialog::getStateSettingFilePath(), DoubleDialog::kStateGroup, key, value);
    }

    static DoubleSimilarityControl *control(DoubleDialog *dialog)
    {
        return dialog->findChild<DoubleSimilarityControl *>("similarityControl");
    }
    static QCheckBox *pitchBox(DoubleDialog *dialog)
    {
        return dialog->findChild<QCheckBox *>("affectPitchCheckBox");
    }
    static QCheckBox *voiceMixBox(DoubleDialog *dialog)
    {
        return dialog->findChild<QCheckBox *>("affectVoiceMixCheckBox");
    }
    static QPushButton *button(DoubleDialog *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(name);
    }

    // Sing tracks without patterns appended until the project holds count of them.
    static void fillSingTracksUpTo(int count)
    {
        Project *project = Project::instance();
        for (int i = project->getSingTrackCount(); i < count; ++i)
            project->addTrack(singTrack(QStringLiteral("x%1").arg(i)));
    }

    TempHome m_home;
    bool m_analyticsOn = false;
};

} // namespace double_test
