/*
 * Checks the recording settings of the audio track a at index 1: its input channel, monitoring and
 * arming. A test sets up a fake input device and the track's stored values, selects the track and
 * then compares the track, the widgets and the signals sent by the arrangement state. Channels
 * count from 1 and 0 stands for no input, so a device with n inputs gives n + 1 choices. The order
 * matters: values written before the selection are what the page has to check when it loads.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/TrackConfig/AudioTrackRecordSetWidget.h"
#include "TrackConfigFixture.h"
#include "support/PointerEvents.h"
#include "support/SettingsExpectations.h"

namespace trackconfig_test {
namespace {

class TrackConfigRecordingTest : public TrackConfigFixture
{
protected:
    AudioTrackRecordSetWidget *recordSet() const
    {
        return part<AudioTrackRecordSetWidget>("recordingSettingWid");
    }
    // Searches below the record settings widget only, so a widget of the same name elsewhere in
    // the panel cannot match.
    template <typename T = QWidget>
    T *rec(const char *name) const
    {
        return part<T>(recordSet(), name);
    }

    // Opens the input menu with a press on the chooser and picks the entry with that text
    // while it runs; returns the entries the menu offered.
    QStringList chooseInput(const QString &text)
    {
        QStringList entries;
        // Queued before the press because the press does not return until the menu has closed; the
        // timer fires inside the menu's own event loop. The reference to entries stays valid for
        // the same reason.
        QTimer::singleShot(0, [this, text, &entries]() {
            QMenu *menu = recordSet()->openInputMenu();
            ASSERT_NE(menu, nullptr);
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries.append(action->text());
                if (action->text() == text)
                    chosen = action;
            }
            // With no matching text nothing is triggered, yet the menu is still closed, so the
            // press returns and the caller can compare the entries.
            if (chosen)
                chosen->trigger();
            menu->close();
        });
        qovtest::sendMouse(rec<QWidget>("frame11"), QEvent::MouseButtonPress, QPointF(5, 5),
            Qt::LeftButton, Qt::LeftButton);
        return entries;
    }
};

// A stored channel beyond the device's inputs goes back to "无" and takes monitoring and
// arming with it; one within them stays.
TEST_F(TrackConfigRecordingTest, AStoredChannelIsKeptOnlyWithinTheDevicesInputs)
{
    struct Case
    {
        int inputs;
        int channel;
        bool listen;
        bool record;
        QString shown;
        int recordSignals;
    };
    // Channel 3 is stored in both cases. With 2 inputs it is out of range and becomes 0, and
    // disarming the track sends one record signal; with 3 inputs it is the last valid channel and
    // nothing changes.
    const Case cases[] = {
        {2, 0, false, false, "无", 1},
        {3, 3, true, true, "Ch 3", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inputs);
        // Deselects the track left over from the previous case, so the stored values are written
        // while it is not shown and the later selection loads it afresh.
        select({});
        withInputDevice(c.inputs);
        a->setChannel(3);
        a->setListen(true);
        a->setRecord(true);
        // Created after the track is prepared, so it counts only what the selection itself causes.
        QSignalSpy recordChanged(state.get(), &TrackViewState::trackRecordChanged);

        select({1});

        ASSERT_EQ(panel->track(), a);
        EXPECT_EQ(a->channel(), c.channel);
        EXPECT_EQ(a->listen(), c.listen);
        EXPECT_EQ(a->record(), c.record);
        EXPECT_EQ(recordChanged.count(), c.recordSignals);
        EXPECT_EQ(recordSet()->getInputNameLabel(), c.shown);
        // One entry more than the device has inputs, for "无".
        EXPECT_EQ(recordSet()->inputList().size(), c.inputs + 1);
        EXPECT_EQ(rec<QPushButton>("recordingBtn")->isChecked(), c.record);
        EXPECT_EQ(rec<QPushButton>("recordingBtn")->isEnabled(), c.record);
        // The st property is "pairing" when the track is both monitored and armed, and empty when
        // monitoring is off.
        EXPECT_EQ(rec<QPushButton>("monitoringBtn")->property("st").toString(),
            c.listen ? QStringLiteral("pairing") : QString());
        EXPECT_EQ(
            rec<QStackedWidget>("stackedWidget")->currentWidget(), rec<QWidget>("recordingPage"));
    }
}

TEST_F(TrackConfigRecordingTest, WithoutAnInputDeviceTheSettingsButtonShowsAndOpensAudioSettings)
{
    // SetUp leaves the engine without an input device, which is what puts the stack on goSetPage
    // here.
    a->setChannel(0);
    select({1});
    EXPECT_EQ(rec<QStackedWidget>("stackedWidget")->currentWidget(), rec<QWidget>("goSetPage"));

    qovtest::openSettingsElsewhereHidden();
    rec<QPushButton>("goSetBtn")->click();
    qovtest::expectAudioSettingsAskingForAnInput();
}

TEST_F(TrackConfigRecordingTest, TheMenuOffersNoneAndOneEntryPerInput)
{
    withInputDevice(2);
    a->setChannel(1);
    select({1});
    QSignalSpy chosen(recordSet(), &AudioTrackRecordSetWidget::audioInputChannelIndexChanged);

    const QStringList entries = chooseInput("Ch 2");

    EXPECT_EQ(entries, QStringList({"无", "Ch 1", "Ch 2"}));
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the entry's position in the menu, which equals the channel number because
    // "无" takes position 0.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(a->channel(), 2);
    EXPECT_EQ(rec<QLabel>("inputNameLabel")->text(), "Ch 2");
    EXPECT_EQ(rec<QLabel>("littleTriLabel")->property("st").toString(), QString());
}

// Choosing "无" disarms an armed track and tells a running recording once; an unarmed
// track posts nothing.
TEST_F(TrackConfigRecordingTest, ChoosingNoInputWhileArmedDisarmsAndPostsOnce)
{
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed);
        select({});
        withInputDevice(2);
        a->setChannel(1);
        a->setListen(true);
        a->setRecord(armed);
        select({1});
        int posts = 0;
        QObject observer;
        // The handler holds a reference to posts, which lives for one pass of the loop, so the
        // observer is removed at the end of that pass.
        NotificationCenter::instance()->addObserver(&observer,
            "TrackConfigInputChannelChangedNotification", [&posts](const Notification &n) {
                EXPECT_EQ(n.payload, QVariant(0));
                EXPECT_EQ(n.sender, nullptr);
                ++posts;
            });
        QSignalSpy recordChanged(state.get(), &TrackViewState::trackRecordChanged);

        chooseInput("无");

        EXPECT_EQ(a->channel(), 0);
        EXPECT_FALSE(a->listen());
        EXPECT_FALSE(a->record());
        // The track, its monitoring and the buttons end up the same in both passes; only the armed
        // one may post and send a record signal.
        EXPECT_EQ(posts, armed ? 1 : 0);
        EXPECT_EQ(recordChanged.count(), armed ? 1 : 0);
        EXPECT_FALSE(rec<QPushButton>("recordingBtn")->isEnabled());
        EXPECT_FALSE(rec<QPushButton>("monitoringBtn")->isEnabled());
        EXPECT_FALSE(rec<QPushButton>("monitoringBtn")->isChecked());
        NotificationCenter::instance()->removeObserver(&observer);
    }
}

// The monitoring look follows arming without a click on the monitoring button.
TEST_F(TrackConfigRecordingTest, MonitoringLookFollowsArmingOfTheShownTrack)
{
    withInputDevice(1);
    a->setChannel(1);
    select({1});

    // Monitoring without arming gives the look "alone"; arming the track as well turns it into
    // "pairing".
    rec<QPushButton>("monitoringBtn")->click();
    EXPECT_TRUE(a->listen());
    EXPECT_EQ(rec<QPushButton>("monitoringBtn")->property("st").toString(), "alone");

    rec<QPushButton>("recordingBtn")->click();
    EXPECT_TRUE(a->record());
    EXPECT_TRUE(rec<QPushButton>("recordingBtn")->isChecked());
    EXPECT_EQ(rec<QPushButton>("monitoringBtn")->property("st").toString(), "pairing");
    EXPECT_EQ(
        recordSet()->recordDot()->styleSheet(), "border-radius: 6px;background-color: #343740;");

    // Disarms through the arrangement state instead of the button, so the button, the monitoring
    // look and the dot have to follow the state. Monitoring stays on, hence "alone" again.
    state->setTrackRecordingState(a, false);
    EXPECT_FALSE(rec<QPushButton>("recordingBtn")->isChecked());
    EXPECT_EQ(rec<QPushButton>("monitoringBtn")->property("st").toString(), "alone");
    EXPECT_EQ(
        recordSet()->recordDot()->styleSheet(), "border-radius: 6px;background-color: #202226;");
}

TEST_F(TrackConfigRecordingTest, ADeviceWithFewerInputsResetsTheShownTrackToNone)
{
    withInputDevice(2);
    a->setChannel(2);
    a->setRecord(true);
    select({1});
    ASSERT_EQ(recordSet()->getInputNameLabel(), "Ch 2");

    // Channel 2 was the last valid one with two inputs and is out of range with one.
    withInputDevice(1);
    emit RIRAudioEngine::instance()->currentInputAudioDeviceChanged("Mic");

    // The reset may arrive after the signal has returned, so the test runs the event loop until
    // the channel drops to 0. The checks below depend on that wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return a->channel() == 0; }));
    EXPECT_FALSE(a->record());
    EXPECT_EQ(recordSet()->getInputNameLabel(), "无");
}

} // namespace
} // namespace trackconfig_test
