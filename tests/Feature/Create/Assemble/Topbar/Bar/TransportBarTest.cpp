/*
 * Tests the transport bar as a whole through its child controls and its signals. Calls such as
 * updateTime(), refreshInterface() and setRenderTag() push state in, while clicks, drags and keys
 * come out as signals; a play request alone leaves the play button unchecked. Each test gets a new
 * bar, but the project's loop setting and the shortcut permission are shared by the process and
 * are put back afterwards. Tests that send keys first need the bar in an active window.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRBackToBeginControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRFlipPageControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRLoopControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRMetronomeControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRPlayControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRRecordControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpbControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpmControl.h"

#include "BarEvents.h"

using namespace bartest;

namespace {

// The engine's play-shortcut predicates cannot be taken back: one, registered once on an
// object that lives as long as the run, answers this flag.
bool s_playShortcutAllowed = true;

// May be called repeatedly: the static initialiser registers the predicate on the first call
// alone, and later calls just change the flag. The application must exist by then, since qApp
// becomes the parent of the context object.
void allowPlayShortcut(bool allowed)
{
    static QObject *context = [] {
        auto *object = new QObject(qApp);
        // The lambda captures nothing and reads the flag when it is asked, so a change made after
        // registration still counts.
        RIRAudioEngine::instance()->registerCanProcessPlaybackShortcutPred(
            object, [] { return s_playShortcutAllowed; });
        return object;
    }();
    Q_UNUSED(context);
    s_playShortcutAllowed = allowed;
}

class TransportBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        allowPlayShortcut(true);
        m_bar = std::make_unique<RIRTopbarContainer>();
        // Each lookup goes by object name and type, and the bar owns what is found, so the
        // pointers in m_ui must not be used once m_bar is gone.
        m_ui.tempoBpmCtrl = child<RIRTempoBpmControl>(m_bar.get(), "tempoBpmCtrl");
        m_ui.tempoBpbCtrl = child<RIRTempoBpbControl>(m_bar.get(), "tempoBpbCtrl");
        m_ui.label_3 = child<QLabel>(m_bar.get(), "label_3");
        m_ui.backToBeginCtrl = child<RIRBackToBeginControl>(m_bar.get(), "backToBeginCtrl");
        m_ui.playCtrl = child<RIRPlayControl>(m_bar.get(), "playCtrl");
        m_ui.recordCtrl = child<RIRRecordControl>(m_bar.get(), "recordCtrl");
        m_ui.metronomeCtrl = child<RIRMetronomeControl>(m_bar.get(), "metronomeCtrl");
        m_ui.loopCtrl = child<RIRLoopControl>(m_bar.get(), "loopCtrl");
        m_ui.flipPageCtrl = child<RIRFlipPageControl>(m_bar.get(), "flipPageCtrl");
        m_ui.timeLabel = child<QLabel>(m_bar.get(), "timeLabel");
        m_ui.msLabel = child<QLabel>(m_bar.get(), "msLabel");
        // One null among these ends SetUp() and skips the test body, so the tests can use the
        // pointers unchecked.
        const QList<QWidget *> all = {m_ui.tempoBpmCtrl, m_ui.tempoBpbCtrl, m_ui.label_3,
            m_ui.backToBeginCtrl, m_ui.playCtrl, m_ui.recordCtrl, m_ui.metronomeCtrl, m_ui.loopCtrl,
            m_ui.flipPageCtrl, m_ui.timeLabel, m_ui.msLabel};
        for (QWidget *widget : all)
            ASSERT_NE(widget, nullptr);
    }

    // Undoes a refusal even when the test stopped early at a failed assert.
    void TearDown() override { allowPlayShortcut(true); }

    // The bar in an active window, so that its window shortcuts take keys.
    void showActive()
    {
        m_bar->resize(607, 54);
        m_bar->show();
        m_bar->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_bar.get()));
        releaseShift();
    }

    // The application keeps the modifiers of the last key event it saw; a test's Shift must
    // not reach the next click.
    void releaseShift() { QTest::keyRelease(m_bar.get(), Qt::Key_Shift); }

    std::unique_ptr<RIRTopbarContainer> m_bar;
    struct
    {
        RIRTempoBpmControl *tempoBpmCtrl = nullptr;
        RIRTempoBpbControl *tempoBpbCtrl = nullptr;
        QLabel *label_3 = nullptr;
        RIRBackToBeginControl *backToBeginCtrl = nullptr;
        RIRPlayControl *playCtrl = nullptr;
        RIRRecordControl *recordCtrl = nullptr;
        RIRMetronomeControl *metronomeCtrl = nullptr;
        RIRLoopControl *loopCtrl = nullptr;
        RIRFlipPageControl *flipPageCtrl = nullptr;
        QLabel *timeLabel = nullptr;
        QLabel *msLabel = nullptr;
    } m_ui;
};

} // namespace

TEST_F(TransportBarTest, StartsAsTheFormSays)
{
    EXPECT_EQ(m_bar->objectName(), "RIRTopbarContainer");
    EXPECT_EQ(m_ui.tempoBpmCtrl->text(), "120.0");
    EXPECT_EQ(m_ui.tempoBpbCtrl->text(), "4");
    EXPECT_EQ(m_ui.label_3->text(), "拍/小节");
    EXPECT_EQ(m_ui.timeLabel->text(), "0:00:00");
    EXPECT_EQ(m_ui.msLabel->text(), ":000");
    EXPECT_TRUE(m_bar->isAutoPage());
    EXPECT_FALSE(m_bar->isTempoAutoPageCanceled());
    EXPECT_FALSE(m_ui.loopCtrl->isChecked());
    EXPECT_FALSE(m_bar->isPlayBtnChecked());
    EXPECT_FALSE(m_bar->isMetronomeOpen());
    // The bridge does not drive playback here.
    EXPECT_TRUE(m_ui.recordCtrl->isEnabled());
    EXPECT_EQ(m_ui.timeLabel->font().pixelSize(), 24);
    EXPECT_TRUE(m_ui.timeLabel->font().bold());
    EXPECT_EQ(m_ui.msLabel->font().pixelSize(), 14);
    EXPECT_EQ(m_ui.tempoBpmCtrl->font().pixelSize(), 24);
    EXPECT_EQ(m_ui.tempoBpmCtrl->font().family(), m_ui.timeLabel->font().family());
    // However short of room the bar runs, the widest tempo keeps its first digit.
    RIRTempoBpmControl *tempo = m_ui.tempoBpmCtrl;
    // The room for "360.0" plus both margins. The field's maximum is 88, so the demand is capped
    // there: a font that needs 95 asks for 88, and one that needs 70 still has to get at least 78.
    const int widest = QFontMetrics(tempo->font()).horizontalAdvance("360.0") + 2 * tempo->margin();
    EXPECT_GE(tempo->minimumWidth(), std::min(widest, 88));
    EXPECT_GE(tempo->minimumWidth(), 78);
    EXPECT_EQ(tempo->maximumWidth(), 88);
}

TEST_F(TransportBarTest, TimeShowsHoursMinutesSecondsAndMilliseconds)
{
    struct TimeCase
    {
        double ms;
        QString clock;
        QString millis;
    };
    // 3725500 ms is 1 h (3600000), 2 min (120000) and 5500 ms, hence 1:02:05 and :500. Fractions
    // are cut, 7.9 to 7. Hours are not padded and do not wrap at a day, and negative times show as
    // zero.
    const QList<TimeCase> cases = {
        {0, "0:00:00", ":000"},
        {7.9, "0:00:00", ":007"},
        {59999, "0:00:59", ":999"},
        {3725500, "1:02:05", ":500"},
        {36000000, "10:00:00", ":000"},
        {360000000, "100:00:00", ":000"},
        {-0.5, "0:00:00", ":000"},
        {-2, "0:00:00", ":000"},
    };
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(c.ms);
        m_bar->updateTime(c.ms);
        EXPECT_EQ(m_ui.timeLabel->text(), c.clock);
        EXPECT_EQ(m_ui.msLabel->text(), c.millis);
    }
}

TEST_F(TransportBarTest, ATimeBelowMinusOneUnchecksPlay)
{
    // The limit is exclusive: -1 itself keeps the button checked, and -2 unchecks it.
    const QList<QPair<double, bool>> cases = {{-1, true}, {-0.5, true}, {-2, false}, {-1e9, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // Checked again for each row, because the row before may have unchecked it.
        m_bar->playBtnChecked(true);
        m_bar->updateTime(c.first);
        EXPECT_EQ(m_bar->isPlayBtnChecked(), c.second);
    }
}

TEST_F(TransportBarTest, RenderTagFollowsThePlayState)
{
    struct RenderCase
    {
        bool playing;
        bool rendering;
        PlayBtnRenderTag tag;
    };
    // A tag appears only while rendering, and the play state then picks which one.
    const QList<RenderCase> cases = {
        {false, false, PlayBtnRenderTagNone},
        {true, false, PlayBtnRenderTagNone},
        {true, true, PlayBtnRenderTagPlaying},
        {false, true, PlayBtnRenderTagStopped},
    };
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("playing %1 rendering %2")
                         .arg(c.playing)
                         .arg(c.rendering)
                         .toStdString());
        m_bar->playBtnChecked(c.playing);
        for (bool interrupt : {false, true}) {
            // The interrupt flag makes no difference to the tag, and setting a tag must not touch
            // the checked state.
            m_bar->setRenderTag(c.rendering, interrupt);
            EXPECT_EQ(m_ui.playCtrl->currentRenderTag(), c.tag);
            EXPECT_EQ(m_bar->isPlayBtnChecked(), c.playing);
        }
    }
}

TEST_F(TransportBarTest, RefreshSetsFieldsAndDotsWithoutASignal)
{
    QSignalSpy bpm(m_bar.get(), &RIRTopbarContainer::bpmChanged);
    QSignalSpy bpmCommit(m_bar.get(), &RIRTopbarContainer::bpmCommited);
    QSignalSpy beat(m_bar.get(), &RIRTopbarContainer::beatChanged);
    QSignalSpy beatCommit(m_bar.get(), &RIRTopbarContainer::beatCommited);
    m_bar->refreshInterface(96.5, 3);
    EXPECT_EQ(m_ui.tempoBpmCtrl->text(), "96.5");
    EXPECT_EQ(m_ui.tempoBpbCtrl->text(), "3");
    EXPECT_EQ(m_ui.metronomeCtrl->pointCount(), 3);
    // One sum covers all four signals: values loaded from outside must not come back as a user's
    // edit.
    EXPECT_EQ(bpm.count() + bpmCommit.count() + beat.count() + beatCommit.count(), 0);

    // A drag from the refreshed value is relayed as old and new values.
    dragBy(m_ui.tempoBpmCtrl, QPointF(40, 18), 40);
    ASSERT_EQ(bpm.count(), 1);
    EXPECT_EQ(bpm.at(0).at(0).toDouble(), 96.5);
    // 40 px is 10 tempo steps. 96.5 + 10 = 106.5, and it is this result that gets rounded, not
    // just the distance, which gives 107.0.
    EXPECT_EQ(bpm.at(0).at(1).toDouble(), 107.0);
    ASSERT_EQ(bpmCommit.count(), 1);
    EXPECT_EQ(bpmCommit.at(0).at(0).toDouble(), 96.5);
    dragBy(m_ui.tempoBpbCtrl, QPointF(17, 17), 34);
    ASSERT_EQ(beat.count(), 1);
    EXPECT_EQ(beat.at(0).at(1).toInt(), 4);
    ASSERT_EQ(beatCommit.count(), 1);
    EXPECT_EQ(beatCommit.at(0).at(0).toInt(), 3);
}

TEST_F(TransportBarTest, ButtonsRelayTheirRequests)
{
    QSignalSpy reset(m_bar.get(), &RIRTopbarContainer::resetValue);
    QSignalSpy loop(m_bar.get(), &RIRTopbarContainer::loopPlay);
    QSignalSpy metronome(m_bar.get(), &RIRTopbarContainer::playNodeMusic);
    QSignalSpy recording(m_bar.get(), &RIRTopbarContainer::requestRecording);
    QSignalSpy play(m_bar.get(), &RIRTopbarContainer::requestPlay);

    m_ui.backToBeginCtrl->click();
    EXPECT_EQ(reset.count(), 1);
    m_ui.loopCtrl->click();
    ASSERT_EQ(loop.count(), 1);
    EXPECT_TRUE(loop.at(0).at(0).toBool());
    // The metronome reacts to the press itself, so no release is sent.
    press(m_ui.metronomeCtrl, QPointF(20, 27));
    ASSERT_EQ(metronome.count(), 1);
    EXPECT_TRUE(metronome.at(0).at(0).toBool());
    EXPECT_TRUE(m_bar->isMetronomeOpen());
    m_ui.recordCtrl->btnClick();
    ASSERT_EQ(recording.count(), 1);
    EXPECT_TRUE(recording.at(0).at(0).toBool());
    m_ui.playCtrl->btnClick();
    ASSERT_EQ(play.count(), 1);
    EXPECT_TRUE(play.at(0).at(0).toBool());
    // The button waits for the engine's word.
    EXPECT_FALSE(m_bar->isPlayBtnChecked());

    // Disallowing control disables play, back-to-begin and loop but leaves record enabled.
    m_bar->updateControlAllowed(false);
    EXPECT_FALSE(m_ui.playCtrl->isEnabled());
    EXPECT_FALSE(m_ui.backToBeginCtrl->isEnabled());
    EXPECT_FALSE(m_ui.loopCtrl->isEnabled());
    EXPECT_TRUE(m_ui.recordCtrl->isEnabled());
    m_bar->updateControlAllowed(true);
    EXPECT_TRUE(m_ui.playCtrl->isEnabled());
}

TEST_F(TransportBarTest, LoopButtonFollowsTheProject)
{
    Project *project = Project::instance();
    ASSERT_NE(project, nullptr);
    // The project is shared, so its loop setting is remembered here and put back at the end; the
    // checks in between are EXPECTs, which do not leave the test early.
    const bool before = project->loop();
    project->setLoop(true);
    m_bar->updateLoop();
    EXPECT_TRUE(m_ui.loopCtrl->isChecked());
    project->setLoop(false);
    m_bar->updateLoop();
    EXPECT_FALSE(m_ui.loopCtrl->isChecked());
    project->setLoop(before);
}

TEST_F(TransportBarTest, APageClickAfterATemporaryCancelTurnsAutoPagingOn)
{
    RIRFlipPageControl *page = m_ui.flipPageCtrl;
    // A temporary cancel pauses paging and remembers that it did: isAutoPage() and isOn() are both
    // false and the cancelled flag is set.
    m_bar->tempCancelAutoPage();
    EXPECT_FALSE(m_bar->isAutoPage());
    EXPECT_TRUE(m_bar->isTempoAutoPageCanceled());
    EXPECT_FALSE(page->isOn());
    // The paused look is grey, not the plain transparent one.
    EXPECT_TRUE(page->styleSheet().contains("background-color:rgb(100, 104, 118);"));

    // The click after a pause resumes paging and clears the flag, where an ordinary click would
    // just switch between on and off.
    page->click();
    EXPECT_TRUE(m_bar->isAutoPage());
    EXPECT_TRUE(page->isChecked());
    EXPECT_TRUE(page->isOn());
    EXPECT_FALSE(m_bar->isTempoAutoPageCanceled());

    // Without a pause a click only switches it.
    page->click();
    EXPECT_FALSE(m_bar->isAutoPage());
    // isOn() stays true when a click switches paging off but was false during the pause, so it
    // tells the two kinds of off apart.
    EXPECT_TRUE(page->isOn());
    page->click();
    EXPECT_TRUE(m_bar->isAutoPage());

    m_bar->tempCancelAutoPage();
    // The pause can also be lifted by code, without a click, and ends in the same state.
    m_bar->tempOpenAutoPage();
    EXPECT_TRUE(m_bar->isAutoPage());
    EXPECT_FALSE(m_bar->isTempoAutoPageCanceled());
    EXPECT_TRUE(page->isOn());
}

TEST_F(TransportBarTest, SpacePlaysFromTheCaretAndShiftSpaceFromThePosition)
{
    showActive();
    QSignalSpy play(m_bar.get(), &RIRTopbarContainer::requestPlay);
    // The signal's argument says where to start: true for the caret, false for the current
    // position.
    QTest::keyClick(m_bar.get(), Qt::Key_Space);
    ASSERT_EQ(play.count(), 1);
    EXPECT_TRUE(play.at(0).at(0).toBool());
    QTest::keyClick(m_bar.get(), Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_EQ(play.count(), 2);
    EXPECT_FALSE(play.at(1).at(0).toBool());
    releaseShift();
    // The next plain click is from the caret again.
    m_ui.playCtrl->btnClick();
    ASSERT_EQ(play.count(), 3);
    EXPECT_TRUE(play.at(2).at(0).toBool());
}

TEST_F(TransportBarTest, SpaceIsIgnoredWhenRefusedOrWhilePlayIsDisabled)
{
    showActive();
    QSignalSpy play(m_bar.get(), &RIRTopbarContainer::requestPlay);
    // Two gates are tried one at a time: first the predicate refuses while the button is enabled,
    // then the button is disabled while the predicate allows.
    allowPlayShortcut(false);
    QTest::keyClick(m_bar.get(), Qt::Key_Space);
    QTest::keyClick(m_bar.get(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(play.count(), 0);
    allowPlayShortcut(true);
    m_bar->updateControlAllowed(false);
    QTest::keyClick(m_bar.get(), Qt::Key_Space);
    EXPECT_EQ(play.count(), 0);
    m_bar->updateControlAllowed(true);
    // With both gates open the same key gets through, which shows that the silence before did not
    // come from a lost focus.
    QTest::keyClick(m_bar.get(), Qt::Key_Space);
    EXPECT_EQ(play.count(), 1);
}

TEST_F(TransportBarTest, RecordKeysToggleTheRecordControlAlsoWhileItIsDisabled)
{
    showActive();
    QSignalSpy recording(m_bar.get(), &RIRTopbarContainer::requestRecording);
    // Disabled while the bridge drives playback; the model still decides what a request does.
    const struct
    {
        bool enabled;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {false, Qt::Key_R, Qt::NoModifier},
        {false, Qt::Key_3, Qt::KeypadModifier},
        {true, Qt::Key_3, Qt::KeypadModifier},
        {true, Qt::Key_R, Qt::NoModifier},
    };
    // Mirrors the control's state, which flips with each record key: true, false, true, false over
    // the four rows.
    bool checked = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.key);
        // Disabling the control does not stop the shortcut: the rows with false still flip it and
        // send a request.
        m_ui.recordCtrl->setEnabled(c.enabled);
        const int before = recording.count();
        QTest::keyClick(m_bar.get(), c.key, c.modifiers);
        checked = !checked;
        ASSERT_EQ(recording.count(), before + 1);
        EXPECT_EQ(recording.last().at(0).toBool(), checked);
        EXPECT_EQ(m_ui.recordCtrl->isChecked(), checked);
    }
    // The digit row's 3 is not the record key.
    QTest::keyClick(m_bar.get(), Qt::Key_3);
    // Four is the total from the table, so this press, sent without the keypad modifier, added
    // none.
    EXPECT_EQ(recording.count(), 4);
}
