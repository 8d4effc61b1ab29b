#pragma once

// The audio page on the process-wide engine front over the fake engine, with a scripted
// device set-up and a home of its own. GUI thread only.

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Settings/Audio/SettingsAudioPage.h"
#include "support/FakeEngine.h"
#include "support/TempHome.h"

namespace audiopage_test {

class SettingsAudioPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QOVBridgeWrapper::instance()->setPluginMode(false);
        FakeEngine::configure([](FakeEngine::Script &s) {
            s.deviceTypes = {"ALSA", "Virtual"};
            s.currentDeviceType = "ALSA";
            s.inputDeviceNames = {"Mic A", "Mic B"};
            s.currentInputDeviceName = "Mic A";
            s.outputDeviceNames = {"Out A", "Out B"};
            s.currentOutputDeviceName = "Out A";
            s.outputChannelNames = {"Out 1/2", "Out 3/4"};
            s.currentOutputChannelsIndex = 0;
            s.hasSeparateInputsAndOutputs = true;
            s.sampleRates = {44100.0, 48000.0};
            s.currentDeviceSampleRate = 48000.0;
            s.samplesPerBlockList = {256, 512, 1024};
            s.samplesPerBlock = 512;
        });
        FakeEngine::setRecordDelay(50);
        reportDeviceChange();
        graph()->setProjectBackendReloading(false);
        graph()->setProjectSampleRate(48000);
        // The group outlives each test's home: values no report gives, so every store shows.
        SettingsAudioDataGroup *audio = settings();
        audio->setDeviceType("-");
        audio->setInputDevice("-");
        audio->setOutputDevice("-");
        audio->setOutputDeviceChannel("-");
        audio->setSampleRate(-1);
        audio->setBufferSize(-1);
        audio->setLatencyCompensation(-1);
        audio->setPreBeatsLength(1);
        audio->setShouldNoticeForNewDevice(true);
        // A setter skips a value it already holds from an earlier test: into this home too.
        audio->save();
        FakeEngine::clearCalls();
    }

    void TearDown() override
    {
        m_page.reset();
        graph()->setProjectBackendReloading(false);
        QOVBridgeWrapper::instance()->setPluginMode(false);
    }

    SettingsAudioPage *makePage(bool showBanner = false)
    {
        m_page = std::make_unique<SettingsAudioPage>();
        m_page->initViews(showBanner);
        return m_page.get();
    }

    // What the engine's notifier does after the device changed: the front's caches follow.
    static void reportDeviceChange() { Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged(); }
    static void script(const std::function<void(FakeEngine::Script &)> &edit)
    {
        FakeEngine::configure(edit);
        reportDeviceChange();
    }

    static RIRAudioGraphModel *graph() { return RIRAudioGraphModel::instance(); }
    static SettingsAudioDataGroup *settings() { return SettingsPlugin::instance()->audio(); }

    template <typename T = QWidget>
    T *part(const char *name) const
    {
        T *widget = m_page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    CommonComboBox *combo(const char *name) const { return part<CommonComboBox>(name); }

    // The label on the left of a control's row.
    static QString rowLabel(const QWidget *control)
    {
        const auto *label
            = control->parentWidget()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        return label ? label->text() : QString();
    }

    // A pick as the popup makes it: signals when the text changes.
    static void pick(CommonComboBox *box, int index, const QString &expectedText)
    {
        box->setCurrentIndex(index, true);
        ASSERT_EQ(box->currentText(), expectedText);
    }

    TempHome m_home;
    std::unique_ptr<SettingsAudioPage> m_page;
};

} // namespace audiopage_test
