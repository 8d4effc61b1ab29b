// The level meter with its gain fader: the position and gain scales, the bars a level
// draws, and the gestures with their undo steps, on the fake engine front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <cmath>
#include <memory>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackLevelRouter.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/FakeEngine.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

using RIRAudioGraphModelUtils::RMSLevel;

namespace arrangement_test {
namespace {

constexpr qint64 kNodeA = 701;
// 200 wide: scale length 189, 0 dB at 168, -24 dB at 84.
constexpr int kWidth = 200;
const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kMaster(0x90, 0x87, 0xF6);
const QColor kClip(0xEB, 0x57, 0x57);
const QColor kMutedGrey(100, 104, 118);

class MixerLevelMeterWidgetTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        m_savedMasterGain = Project::instance()->master().gain();
        // A model of the test's own: the fake engine calls the handlers of the last one made.
        m_model = std::make_unique<RIRAudioGraphModel>();
        TrackLevelRouter::setModelForTest(m_model.get());
        model()->insertTrackNodeID(a, kNodeA);
        // Every reading is 10 ms after the one before: the throttle never holds one back.
        model()->setLevelClockForTest(
            [this] { return QDateTime::fromMSecsSinceEpoch(1'000'000 + 10 * m_ticks++, Qt::UTC); });
        m_window = std::make_unique<QWidget>();
        m_window->resize(kWidth + 20, 80);
        m_meter = new MixerLevelMeterWidget(state.get(), a, m_window.get());
        m_meter->setGeometry(10, 10, kWidth, 20);
        m_master = new MixerLevelMeterWidget(state.get(), nullptr, m_window.get());
        m_master->setGeometry(10, 40, kWidth, 20);
    }

    void TearDown() override
    {
        m_window.reset();
        TrackLevelRouter::setModelForTest(nullptr);
        m_model.reset();
        Project::instance()->master().setGain(m_savedMasterGain);
        ArrangementFixture::TearDown();
    }

public:
    // The gesture tables call these.
    RIRAudioGraphModel *model() const { return m_model.get(); }

    void press(MixerLevelMeterWidget *meter, double x)
    {
        qovtest::sendMouse(
            meter, QEvent::MouseButtonPress, QPointF(x, 10), Qt::LeftButton, Qt::LeftButton);
    }
    void move(MixerLevelMeterWidget *meter, double x)
    {
        qovtest::sendMouse(meter, QEvent::MouseMove, QPointF(x, 10), Qt::NoButton, Qt::LeftButton);
    }
    void release(MixerLevelMeterWidget *meter, double x)
    {
        qovtest::sendMouse(
            meter, QEvent::MouseButtonRelease, QPointF(x, 10), Qt::LeftButton, Qt::NoButton);
    }
    // As the window system delivers one: the second press comes before the double click.
    void doubleClick(MixerLevelMeterWidget *meter, double x)
    {
        press(meter, x);
        release(meter, x);
        press(meter, x);
        qovtest::sendMouse(
            meter, QEvent::MouseButtonDblClick, QPointF(x, 10), Qt::LeftButton, Qt::LeftButton);
        release(meter, x);
    }

    // What the window shows of the widget, as flushed to the screen.
    static QImage onScreen(QWidget *widget)
    {
        QWidget *window = widget->window();
        const QImage all = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        return all.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    // The widget painted afresh, whole.
    static QImage rendered(QWidget *widget)
    {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

protected:
    std::atomic<qint64> m_ticks {0};
    std::unique_ptr<RIRAudioGraphModel> m_model;
    float m_savedMasterGain = 0.0f;
    std::unique_ptr<QWidget> m_window;
    MixerLevelMeterWidget *m_meter = nullptr;
    MixerLevelMeterWidget *m_master = nullptr;
};

TEST_F(MixerLevelMeterWidgetTest, APressMapsThePositionToAGainWithinTheFadersRange)
{
    // p = int(x + 10) + 1 is the scale position the press asks for.
    const struct
    {
        double x;
        float gain;
        const char *text;
    } cases[] = {
        {157.0, 0.0f, "0.0"}, // p 168: the 0 dB position
        {158.9, 0.0f, "0.0"}, // p 169: within 2 px of it
        {154.5, -0.857f, "-0.9"}, // p 165: 3 px away, on the linear part
        {172.0, 4.2857f, "4.3"}, // p 183: 15/21 of the 6 dB above 0
        {300.0, 6.0f, "6.0"}, // beyond the right end
        {115.0, -12.0f, "-12.0"}, // p 126: half way from -24 dB to 0
        {73.0, -24.0f, "-24.0"}, // p 84
        {0.0, -45.106f, "-inf"}, // p 11: below -45 dB reads "-inf", the gain stays
        {-10.0, -70.0f, "-inf"}, // p 1
        {-50.0, -70.0f, "-inf"}, // p -39: no number, taken as the bottom
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        // The handle at the left end, away from every press.
        a->setGain(-70.0f);
        press(m_meter, c.x);
        EXPECT_NEAR(a->gain(), c.gain, 0.001);
        EXPECT_NEAR(m_meter->viewGain(), c.gain, 0.001);
        EXPECT_EQ(m_meter->findChild<SliderValueIndicator *>()->text(), QString(c.text));
        release(m_meter, c.x);
    }
}

TEST_F(MixerLevelMeterWidgetTest, TheHandleSitsAtTheGainAndAPressOnItKeepsTheGain)
{
    a->setGain(-12.0f); // position 126
    EXPECT_EQ(m_meter->getSliderRect(), QRect(117, 1, 10, 19));
    a->setGain(-70.0f); // position 1: the handle stays inside the widget
    EXPECT_EQ(m_meter->getSliderRect(), QRect(1, 1, 10, 19));

    a->setGain(-12.0f);
    press(m_meter, 120.0);
    EXPECT_FLOAT_EQ(a->gain(), -12.0f);
    release(m_meter, 120.0);
    // A committed gesture is a step even when nothing changed.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
}

TEST_F(MixerLevelMeterWidgetTest, GesturesPreviewLiveAndMakeOneUndoStep)
{
    const struct
    {
        const char *name;
        std::function<void(MixerLevelMeterWidgetTest *, MixerLevelMeterWidget *)> gesture;
        float gain;
    } cases[] = {
        {"click beside the handle",
            [](auto *t, auto *m) {
                t->press(m, 115.0);
                t->release(m, 115.0);
            },
            -12.0f},
        {"drag beyond the left end",
            [](auto *t, auto *m) {
                t->press(m, 115.0);
                t->move(m, 73.0);
                t->move(m, -400.0);
                t->release(m, -400.0);
            },
            -70.0f},
        {"drag to the right end",
            [](auto *t, auto *m) {
                t->press(m, 73.0);
                t->move(m, 400.0);
                t->release(m, 400.0);
            },
            6.0f},
        {"double click", [](auto *t, auto *m) { t->doubleClick(m, 115.0); }, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack::instance()->clear();
        a->setGain(-3.0f);
        const QByteArray before = record();
        QSignalSpy gains(state.get(), &TrackViewState::trackGainChanged);
        c.gesture(this, m_meter);
        EXPECT_FLOAT_EQ(a->gain(), c.gain);
        EXPECT_FALSE(m_meter->isPreview());
        EXPECT_GE(gains.size(), 1);
        EXPECT_EQ(gains.last().at(0).value<std::shared_ptr<BaseTrack>>(), a);
        ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
        RIRUndoStack::instance()->undo();
        EXPECT_FLOAT_EQ(a->gain(), -3.0f);
        EXPECT_EQ(record(), before);
    }
}

TEST_F(MixerLevelMeterWidgetTest, TheMasterMeterSetsTheMasterGain)
{
    Project::instance()->master().setGain(-3.0f);
    const float trackGain = a->gain();
    const QByteArray before = record();
    QSignalSpy gains(state.get(), &TrackViewState::trackGainChanged);
    press(m_master, 115.0);
    move(m_master, 73.0);
    release(m_master, 73.0);
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), -24.0f);
    EXPECT_FLOAT_EQ(a->gain(), trackGain);
    ASSERT_GE(gains.size(), 1);
    EXPECT_EQ(gains.last().at(0).value<std::shared_ptr<BaseTrack>>(), nullptr);
    EXPECT_EQ(m_master->color(), kMaster);

    doubleClick(m_master, 10.0);
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), 0.0f);
    ASSERT_EQ(RIRUndoStack::instance()->count(), 2);
    RIRUndoStack::instance()->undo();
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), -24.0f);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(MixerLevelMeterWidgetTest, SwitchingTheTrackDuringADragRestoresTheOldTrack)
{
    a->setGain(-3.0f);
    s->setGain(-6.0f);
    press(m_meter, 115.0);
    move(m_meter, 73.0);
    EXPECT_FLOAT_EQ(a->gain(), -24.0f);
    m_meter->setTrack(s);
    EXPECT_FLOAT_EQ(a->gain(), -3.0f);
    EXPECT_FLOAT_EQ(s->gain(), -6.0f);
    release(m_meter, 73.0);
    EXPECT_FLOAT_EQ(s->gain(), -6.0f);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);

    // A drag that goes on after the switch is a gesture on the new track, undone in one step.
    const QByteArray before = record();
    press(m_meter, 115.0);
    m_meter->setTrack(a);
    EXPECT_FLOAT_EQ(s->gain(), -6.0f);
    move(m_meter, 73.0);
    EXPECT_FLOAT_EQ(a->gain(), -24.0f);
    release(m_meter, 73.0);
    EXPECT_FALSE(m_meter->isPreview());
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(MixerLevelMeterWidgetTest, BarsFollowTheLevelsTheEngineReportsOnItsThread)
{
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    const QColor trackColor = a->color();
    // The handle out of the way, at the left end.
    a->setGain(-70.0f);
    emit state->trackGainChanged(a);
    const struct
    {
        RMSLevel level;
        int left;
        int right;
        bool clip;
    } cases[] = {
        // int(P(dB)) + 1: -6.02 dB at 146.9; -20 dB at 98; -40 dB at 17.99; 0 dB at 168;
        // +6.02 dB at 189.07.
        {{0.5f, 0.1f}, 147, 99, false},
        {{0.1f, 0.01f}, 99, 18, false},
        {{1.0f, 0.5f}, 169, 147, false},
        {{2.0f, 0.5f}, 190, 147, true},
        {{0.5f, 1.2f}, 147, 174, true}, // 1.2: +1.58 dB at 173.5
        {{0.01f, 0.1f}, 18, 99, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level.left);
        ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, c.level.left, c.level.right));
        ASSERT_TRUE(qovtest::waitUntil([&] {
            // The screen: only what the partial repaints brought there.
            return onScreen(m_meter) == rendered(m_meter)
                && m_meter->grab().toImage().pixelColor(c.left - 2, 5) == trackColor;
        }));
        const QImage image = onScreen(m_meter);
        const int edges[][2] = {{c.left, 5}, {c.right, 15}};
        for (const auto &edge : edges) {
            SCOPED_TRACE(edge[1]);
            // ±1 px around the computed end: a colour change lands there and nowhere else.
            EXPECT_EQ(image.pixelColor(edge[0] - 2, edge[1]), trackColor);
            EXPECT_EQ(image.pixelColor(edge[0] + 1, edge[1]),
                c.clip && edge[0] + 1 >= kWidth - 10 ? kClip : kBackground);
        }
        EXPECT_EQ(image.pixelColor(kWidth - 5, 10) == kClip, c.clip);
    }
}

TEST_F(MixerLevelMeterWidgetTest, MutedBarsAreGreyAndTheMasterIsAccented)
{
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ASSERT_TRUE(FakeEngine::fireMasterRMS(0.5f, 0.5f));
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return onScreen(m_master).pixelColor(100, 5) == kMaster; }));
    EXPECT_EQ(onScreen(m_master).pixelColor(100, 15), kMaster);

    a->setMute(true);
    emit state->trackMuteChanged(a);
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.5f, 0.5f));
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return onScreen(m_meter).pixelColor(100, 5) == kMutedGrey; }));
    a->setMute(false);
    emit state->trackMuteChanged(a);
    // The colour follows without a new level.
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return onScreen(m_meter).pixelColor(100, 5) == a->color(); }));
}

TEST_F(MixerLevelMeterWidgetTest, ALevelThatMovesNoPixelRepaintsNothing)
{
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.5f, 0.5f));
    ASSERT_TRUE(qovtest::waitUntil([&] { return onScreen(m_meter) == rendered(m_meter); }));
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return onScreen(m_meter).pixelColor(140, 5) == a->color(); }));

    struct PaintCounter : QObject
    {
        int paints = 0;
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                region += static_cast<QPaintEvent *>(event)->region();
            }
            return false;
        }
    } trackPaints, masterPaints;
    m_meter->installEventFilter(&trackPaints);
    m_master->installEventFilter(&masterPaints);

    // A new level whose bars end on the same pixels, then one for the master: once the
    // master has painted, the track's level (queued before it) has been handled.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.5005f, 0.5005f));
    ASSERT_TRUE(FakeEngine::fireMasterRMS(0.3f, 0.3f));
    ASSERT_TRUE(qovtest::waitUntil([&] { return masterPaints.paints > 0; }));
    EXPECT_EQ(trackPaints.paints, 0);

    // A level that moves the left bar repaints only the span between the old and the new end.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.1f, 0.5005f));
    ASSERT_TRUE(qovtest::waitUntil([&] { return trackPaints.paints > 0; }));
    EXPECT_EQ(trackPaints.region, QRegion(99, 0, 147 - 99, 9));
}

TEST_F(MixerLevelMeterWidgetTest, AnArmedSilentTrackShowsTheInputLevelInGrey)
{
    FakeEngine::configure([](FakeEngine::Script &script) {
        script.inputDeviceNames = {"Mic"};
        script.currentInputDeviceName = "Mic";
        script.inputChannelNames = {"In 1"};
        script.currentInputChannelsIndex = 0;
    });
    Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
    ASSERT_TRUE(RIRAudioEngine::instance()->isRecordAvailable());
    a->setGain(-70.0f); // the handle out of the way
    a->setRecord(true);
    emit state->trackRecordChanged(a);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));

    // The device's level, 0.5 and 0.1: bars to 147 and 99. The engine front drops readings
    // that come too soon after the last one, so it is sent until it shows.
    ASSERT_TRUE(qovtest::waitUntil([&] {
        Q_EMIT AudioDeviceWrapper::instance()->inputSignalLevelUpdated(0.5f, 0.1f);
        const QImage image = onScreen(m_meter);
        return image.pixelColor(145, 5) == kMutedGrey && image.pixelColor(97, 15) == kMutedGrey;
    }));
    EXPECT_EQ(onScreen(m_meter).pixelColor(148, 5), kBackground);
    EXPECT_EQ(onScreen(m_meter).pixelColor(100, 15), kBackground);

    // As soon as the track has a level of its own, only its own bars show.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.01f, 0.01f));
    ASSERT_TRUE(qovtest::waitUntil([&] { return onScreen(m_meter) == rendered(m_meter); }));
    const QImage image = onScreen(m_meter);
    EXPECT_EQ(image.pixelColor(15, 5), a->color());
    EXPECT_EQ(image.pixelColor(100, 5), kBackground);
    EXPECT_EQ(image.pixelColor(50, 15), kBackground);

    // Monitoring the input shows no input level either.
    ASSERT_TRUE(FakeEngine::fireTrackRMS(kNodeA, 0.0f, 0.0f));
    a->setListen(true);
    emit state->trackListenChanged(a);
    ASSERT_TRUE(qovtest::waitUntil([&] { return onScreen(m_meter) == rendered(m_meter); }));
    EXPECT_EQ(onScreen(m_meter).pixelColor(100, 5), kBackground);

    FakeEngine::configure([](FakeEngine::Script &script) {
        script.inputDeviceNames.clear();
        script.currentInputDeviceName.clear();
        script.inputChannelNames.clear();
    });
    Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
}

} // namespace
} // namespace arrangement_test
