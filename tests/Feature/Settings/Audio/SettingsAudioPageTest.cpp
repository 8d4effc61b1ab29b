// The audio page over scripted devices: rows and labels, the lists and their current
// items, what a pick asks of the engine and what an engine report stores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Component/Plugin/Settings/SettingsTestFiles.h"
#include "Feature/Settings/Audio/SettingsAudioPageFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace audiopage_test {
namespace {

using SettingsAudioPageTest = SettingsAudioPageFixture;

QString lastArg(const QString &call)
{
    const std::optional<FakeEngine::Call> last = FakeEngine::lastCall(call);
    return last && !last->args.isEmpty() ? last->args.first().toString() : QString("<none>");
}

// The controls sit inside row widgets, so the parent's geometry gives the row's place. The
// control's own y would be relative to its row and would say nothing about the order of rows.
int rowY(const QWidget *control)
{
    return control->parentWidget()->geometry().y();
}

TEST_F(SettingsAudioPageTest, DeviceTypeWithoutSeparateInputsHidesTheInputRowsAndRenamesOutput)
{
    makePage();
    m_page->resize(600, 700);
    m_page->show();
    CommonComboBox *type = combo("audioTypeCon");
    CommonComboBox *input = combo("inputAudioNameCom");
    CommonComboBox *output = combo("outputAudioNameCom");
    CommonComboBox *channels = combo("outputChannelCom");
    EXPECT_EQ(type->currentText(), "ALSA");

    // The last two cases repeat the first two, so both hiding and showing are tried from the
    // opposite state. Anything a switch leaves behind, such as a stale label, would show on the
    // second round.
    const struct
    {
        bool separate;
        const char *outputLabel;
    } cases[] = {{false, "设备："}, {true, "输出设备："}, {false, "设备："}, {true, "输出设备："}};
    // -1 means not measured yet. It cannot be mistaken for a measured step, as the loop expects
    // steps above 0.
    int firstStep = -1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.separate);
        // A new type announces itself; the page refreshes on it.
        script([&](FakeEngine::Script &s) {
            s.hasSeparateInputsAndOutputs = c.separate;
            s.currentDeviceType = c.separate ? "ALSA" : "Virtual";
        });
        EXPECT_EQ(type->currentText(), c.separate ? "ALSA" : "Virtual");
        EXPECT_EQ(input->parentWidget()->isHidden(), !c.separate);
        EXPECT_EQ(channels->parentWidget()->isHidden(), !c.separate);
        EXPECT_EQ(rowLabel(output), QString::fromUtf8(c.outputLabel));
        // Hiding or showing a row only marks the layout as out of date. activate() recomputes it
        // now, so the positions read below are current without running the event loop.
        m_page->layout()->activate();
        // The row under the device type sits where the input row sits when shown: no gap.
        const QWidget *next = c.separate ? input : output;
        if (c.separate) {
            EXPECT_LT(rowY(input), rowY(output));
        }
        // The first pass sets the reference distance and the later ones must equal it. If the
        // output row is 40 pixels below the type row while the input row is hidden, the input row
        // must be 40 below it once shown.
        const int step = rowY(next) - rowY(type);
        EXPECT_GT(step, 0);
        if (firstStep < 0)
            firstStep = step;
        EXPECT_EQ(step, firstStep);
    }
    EXPECT_EQ(settings()->deviceType(), "ALSA");
    EXPECT_TRUE(part("AsioBtn")->parentWidget()->isHidden());
}

// Checks both directions: picking the item must send an empty name to the engine, and an empty
// name from the engine must select the item and be stored as an empty name.
TEST_F(SettingsAudioPageTest, TheNoInputItemStandsForAnEmptyDeviceName)
{
    makePage();
    CommonComboBox *input = combo("inputAudioNameCom");
    EXPECT_EQ(input->currentText(), "Mic A");
    // "无" is the last item, after the two devices.
    pick(input, 2, "无");
    EXPECT_EQ(lastArg("setCurrentInputAudioDevice"), "");

    // Moves to a real device by a report rather than a pick, so both the box and the stored
    // setting hold a name that the empty report below has to clear.
    script([](FakeEngine::Script &s) { s.currentInputDeviceName = "Mic B"; });
    EXPECT_EQ(input->currentText(), "Mic B");
    EXPECT_EQ(settings()->inputDevice(), "Mic B");
    // The engine drops the input: the box must not keep showing the old one.
    script([](FakeEngine::Script &s) { s.currentInputDeviceName = ""; });
    EXPECT_EQ(input->currentText(), "无");
    EXPECT_EQ(input->currentIndex(), 2);
    EXPECT_EQ(settings()->inputDevice(), "");
}

TEST_F(SettingsAudioPageTest, MismatchHintNamesTheDeviceRate)
{
    const struct
    {
        qint64 projectRate;
        double deviceRate;
        bool shown;
    } cases[] = {{48000, 44100.0, true}, {44100, 44100.0, false}, {44100, 48000.0, true}};
    // Both rates are set before the page is made, so each case tests what a newly opened page
    // works out by itself, not how an open one reacts to a change.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.projectRate);
        script([&](FakeEngine::Script &s) { s.currentDeviceSampleRate = c.deviceRate; });
        graph()->setProjectSampleRate(c.projectRate);
        makePage();
        auto *hint = part<QLabel>("sampleRateMissLabel");
        EXPECT_EQ(hint->isHidden(), !c.shown);
        // The text is compared in the hidden case too, so the page has to fill it whether or not
        // it shows it. The cast drops the fraction: 44100.0 must appear as 44100.
        EXPECT_EQ(hint->text(),
            QString::fromUtf8("*当前设置的采样率与设备采样率\n（%1Hz）不一致")
                .arg(qint64(c.deviceRate)));
        EXPECT_EQ(combo("samplingCom")->currentText(), QString::number(c.projectRate));
    }
}

// 0 and 2 have items of their own. 5 and -1 do not, so the box falls back to one bar while the
// stored number stays as it was; opening the page must not count as a pick.
TEST_F(SettingsAudioPageTest, CountInShowsTheStoredLengthOrOneBar)
{
    const struct
    {
        int stored;
        const char *shown;
    } cases[] = {{0, "0小节"}, {2, "2小节"}, {5, "1小节"}, {-1, "1小节"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        settings()->setPreBeatsLength(c.stored);
        makePage();
        EXPECT_EQ(combo("prebeatComboBox")->currentText(), QString::fromUtf8(c.shown));
        // Showing the default item does not rewrite what is stored.
        EXPECT_EQ(settings()->preBeatsLength(), c.stored);
    }
    // A change from elsewhere moves the box.
    settings()->setPreBeatsLength(0);
    // The loop ended with -1 stored and one bar shown, so writing 0 changes both the value and the
    // item.
    EXPECT_EQ(combo("prebeatComboBox")->currentText(), "0小节");
    EXPECT_EQ(m_page->getPreBarString(1), "1小节");
}

// The expected text is built from the whole source string "%1小节", and the number is put in
// afterwards. A page that translated the unit alone and joined the number to it would give a
// different result here.
TEST_F(SettingsAudioPageTest, CountInIsOneTextWithTheNumberInside)
{
    makePage();
    const TaggingTranslator translator;
    // The number inside the text, so a language can put it after the unit or add a space.
    EXPECT_EQ(m_page->getPreBarString(2),
        TaggingTranslator::tagged("SettingsAudioPage", "%1小节").arg(2));
}

// Values the lists lack are placed after the known items, not sorted in. 128 is smaller than 256,
// which is item 0, yet it lands at index 3; 22050 lands at index 4 although 44100 is item 0.
TEST_F(SettingsAudioPageTest, ACurrentValueMissingFromItsListIsAddedAndShown)
{
    script([](FakeEngine::Script &s) {
        s.currentOutputDeviceName = "USB Out";
        s.samplesPerBlock = 128;
    });
    graph()->setProjectSampleRate(22050);
    makePage();
    const struct
    {
        const char *box;
        const char *current;
        int index;
    } cases[] = {{"outputAudioNameCom", "USB Out", 2}, {"blockSamplesComboBox", "128", 3},
        {"samplingCom", "22050", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(combo(c.box)->currentText(), c.current);
        EXPECT_EQ(combo(c.box)->currentIndex(), c.index);
    }
    // An engine report of a size the list lacks shows it too.
    script([](FakeEngine::Script &s) { s.samplesPerBlock = 64; });
    EXPECT_EQ(combo("blockSamplesComboBox")->currentText(), "64");
    EXPECT_EQ(settings()->bufferSize(), 64);
}

// Guards against connecting signals again on a refresh. If each of the four initViews(false) calls
// added one more connection, a single pick would reach the engine five times instead of once.
TEST_F(SettingsAudioPageTest, ManyRefreshesLeaveOneEngineCallPerPick)
{
    makePage();
    for (int i = 0; i < 4; ++i) {
        script([i](FakeEngine::Script &s) {
            // The third name changes each round, so each list differs from the one before, while
            // "Out B" stays at index 1 for the pick below.
            s.outputDeviceNames = {"Out A", "Out B", "Out " + std::to_string(i)};
        });
        m_page->initViews(false);
    }
    // Calls made while the page was built and refreshed are dropped here, and the log capture
    // starts now as well, so the counts below cover the picks alone.
    FakeEngine::clearCalls();
    LogCapture log;
    pick(combo("outputAudioNameCom"), 1, "Out B");
    pick(combo("blockSamplesComboBox"), 2, "1024");
    pick(combo("audioTypeCon"), 1, "Virtual");
    pick(combo("prebeatComboBox"), 2, "2小节");
    pick(combo("outputChannelCom"), 1, "Out 3/4");
    EXPECT_EQ(FakeEngine::count("setCurrentOutputAudioDevice"), 1);
    EXPECT_EQ(FakeEngine::count("setSamplesPerBlock"), 1);
    EXPECT_EQ(FakeEngine::count("setCurrentAudioDeviceType"), 1);
    // The count-in and channel picks are counted by their log lines; a handler connected twice
    // would write its line twice.
    EXPECT_EQ(log.messages().filter("pre-beat changed.").size(), 1);
    EXPECT_EQ(log.messages().filter("output channel changed.").size(), 1);
    EXPECT_EQ(settings()->preBeatsLength(), 2);
}

TEST_F(SettingsAudioPageTest, ReloadingTheBackEndMakesTheRateBoxInactive)
{
    makePage();
    auto *text = combo("samplingCom")->findChild<QLabel *>("ccbTextLbl");
    ASSERT_NE(text, nullptr);
    graph()->setProjectBackendReloading(true);
    // The look is driven by the dynamic property "st" on the label inside the box. An unset
    // property also reads as an empty text, so the last check accepts both a cleared and a removed
    // value.
    EXPECT_EQ(text->property("st").toString(), "inactive");
    graph()->setProjectBackendReloading(false);
    EXPECT_EQ(text->property("st").toString(), "");
}

// Follows a choice along its whole way: the pick asks the engine, the engine reports, the report
// is stored and the file is read back. Checking the file before and after a report shows that the
// pick alone does not store the output device.
TEST_F(SettingsAudioPageTest, WhatTheEngineReportsIsWrittenToThePreferenceFile)
{
    makePage();
    // Refused by the engine: nothing reported, nothing stored.
    FakeEngine::configure([](FakeEngine::Script &s) { s.outputDeviceError = "busy"; });
    pick(combo("outputAudioNameCom"), 1, "Out B");
    EXPECT_EQ(settingstest::stored("Audio", "OutputDevice").toString(), "-");

    FakeEngine::configure([](FakeEngine::Script &s) { s.outputDeviceError.clear(); });
    // Going through "Out A" first makes the next pick of "Out B" a change of the box, whatever the
    // refused pick left showing.
    pick(combo("outputAudioNameCom"), 0, "Out A");
    pick(combo("outputAudioNameCom"), 1, "Out B");
    // Stored only once the engine reports the device current.
    EXPECT_EQ(settingstest::stored("Audio", "OutputDevice").toString(), "-");
    reportDeviceChange();

    pick(combo("outputChannelCom"), 1, "Out 3/4");
    reportDeviceChange();
    pick(combo("blockSamplesComboBox"), 0, "256");
    reportDeviceChange();
    // The rate is reported when the engine's reload has ended.
    QSignalSpy rateReported(graph(), &RIRAudioGraphModel::projectSampleRateChanged);
    pick(combo("samplingCom"), 0, "44100");
    // The signal may already have come during the pick. Waiting for a further one would then time
    // out, so the count is looked at first.
    ASSERT_TRUE(rateReported.count() > 0 || qovtest::waitForSignals(rateReported));
    // The count-in and the check box need no device report between the click and the check of the
    // file, unlike the device, channel and buffer picks above.
    pick(combo("prebeatComboBox"), 2, "2小节");
    part<QCheckBox>("newDevicetip")->click();

    const struct
    {
        const char *key;
        QVariant value;
    } cases[] = {{"OutputDevice", "Out B"}, {"OutputDeviceChannel", "Out 3/4"}, {"BufferSize", 256},
        {"SampleRate", 44100}, {"PreBeatsLength", 2}, {"ShouldNoticeForNewDevice", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Both sides are compared as text, so the type in which the file gives a value back does
        // not matter: 256 and "256" are equal here.
        EXPECT_EQ(settingstest::stored("Audio", c.key).toString(), c.value.toString());
    }
    EXPECT_EQ(combo("outputAudioNameCom")->currentText(), "Out B");
}

// Reads the pick back through a second group object, which cannot see what the page's own group
// holds in memory. 0 is a useful value to try, as it must come back as a real choice and not turn
// into the one-bar default.
TEST_F(SettingsAudioPageTest, PickedCountInIsWhatTheNextStartLoads)
{
    makePage();
    pick(combo("prebeatComboBox"), 0, "0小节");
    // The next start loads the group from the file (the transport bar reads it from there).
    SettingsAudioDataGroup nextStart;
    nextStart.load();
    EXPECT_EQ(nextStart.preBeatsLength(), 0);
}

TEST_F(SettingsAudioPageTest, BannerShowsUntilTheFirstRefresh)
{
    makePage(true);
    auto *banner = part<QLabel>("setAudioInputLabel");
    // isHidden() reads the label's own state, so the check works without the page being on screen,
    // where isVisible() would be false in both states.
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), "请设置音频输入");
    // Any change the page refreshes on would do; here the output list shrinks to one device.
    script([](FakeEngine::Script &s) { s.outputDeviceNames = {"Out A"}; });
    EXPECT_TRUE(banner->isHidden());
}

} // namespace
} // namespace audiopage_test
