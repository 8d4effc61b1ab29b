// The mixer column and its strips: strips in track order, the drop line of a header drag,
// the buttons, the name label, the compact strip, and input handed to the headers.
#include <gtest/gtest.h>

#include <QFrame>
#include <QMimeData>
#include <QTest>

#include <memory>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerRecordButton.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerSoloButton.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackNameLabel.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"

namespace arrangement_test {
namespace {

// Runs a MixerArea on the fixture's track view state: the tests send mouse and drag events, push
// undo commands or emit state signals, then compare the strips with the tracks, the selection and
// the undo stack. SetUp announces the project's tracks through the state's trackAdded signal, and
// later additions and deletions go through that same state. Positions are computed from a strip
// height of 88 px, so with three strips the empty space starts at y 264. The input device is
// scripted in the fake engine and is taken away again after each test.
class MixerAreaTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: it provides the state and the project that the area and the loop
        // below use.
        ArrangementFixture::SetUp();
        m_calculator = std::make_unique<RIRTrackScaleYAxisCalculator>(nullptr, 1.0);
        m_area = std::make_unique<MixerArea>(state.get(), m_calculator.get());
        m_area->resize(322, 600);
        // The project's tracks, announced as a load announces them.
        for (int i = 0; i < Project::instance()->trackCount(); ++i)
            emit state->trackAdded(Project::instance()->getTrackAt(i), false);
    }
    void TearDown() override
    {
        // The area holds pointers to the state and the calculator, so it goes before the fixture
        // is torn down.
        m_area.reset();
        // The script is set through a static call and is no member of this class, so a device that
        // a test plugged in is removed here, however that test ended.
        withInputDevice(false);
        ArrangementFixture::TearDown();
    }

    // Plugs in or removes one input device with one channel. Changing the script announces nothing
    // by itself; the signal at the end is what makes the buttons take up the new state.
    static void withInputDevice(bool available)
    {
        FakeEngine::configure([available](FakeEngine::Script &s) {
            s.inputDeviceNames
                = available ? std::vector<std::string> {"Mic"} : std::vector<std::string> {};
            s.currentInputDeviceName = available ? "Mic" : "";
            s.inputChannelNames
                = available ? std::vector<std::string> {"In 1"} : std::vector<std::string> {};
            s.currentInputChannelsIndex = 0;
        });
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
    }

    // The tracks of the strips, top to bottom.
    QList<std::shared_ptr<BaseTrack>> stripTracks() const
    {
        QList<std::shared_ptr<BaseTrack>> tracks;
        // A null strip ends the loop, so with three strips it asks for 0, 1, 2 and stops at 3.
        for (int i = 0; MixerItemWidget *strip = m_area->stripAt(i); ++i)
            tracks.append(strip->track());
        return tracks;
    }

    // Sends both events straight to the widget, with pos in that widget's own coordinates. On the
    // release the button is no longer among those held, hence NoButton as the last button
    // argument.
    static void click(QWidget *widget, QPointF pos, Qt::KeyboardModifiers modifiers = {})
    {
        qovtest::sendMouse(
            widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
        qovtest::sendMouse(
            widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // As the window system delivers one.
    static void doubleClick(QWidget *widget, QPointF pos)
    {
        // The sequence is press, release, double click, release. The double click event stands in
        // the place of a second press, so a widget that handles plain presses alone would react
        // once, not twice.
        click(widget, pos);
        qovtest::sendMouse(
            widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
        qovtest::sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    // Declared before the area, which keeps a raw pointer to it: members are destroyed in reverse
    // order, so the calculator outlives the area.
    std::unique_ptr<RIRTrackScaleYAxisCalculator> m_calculator;
    std::unique_ptr<MixerArea> m_area;
};

TEST_F(MixerAreaTest, StripsKeepTheProjectsTrackOrder)
{
    EXPECT_EQ(stripTracks(), (QList<std::shared_ptr<BaseTrack>> {s, a, t}));
    EXPECT_EQ(m_area->stripAt(0)->height(), 88);

    const auto u = singTrack("u");
    // Inserting at index 1 puts u between s and a. This moves a from strip 1 to strip 2, which is
    // where it is looked up below.
    RIRUndoStack::instance()->push(new TrackAddCommand(state.get(), u, 1));
    EXPECT_EQ(stripTracks(), (QList<std::shared_ptr<BaseTrack>> {s, u, a, t}));
    EXPECT_EQ(m_area->stripAt(1)->trackID(), 1);

    // A QPointer turns null when its object is destroyed. The strip has to leave the list at once,
    // but its deletion may be deferred, so the pointer is checked only after flushDeletes.
    QPointer<MixerItemWidget> removed = m_area->stripAt(2);
    RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), a));
    EXPECT_EQ(stripTracks(), (QList<std::shared_ptr<BaseTrack>> {s, u, t}));
    EXPECT_EQ(m_area->strips().size(), 3);
    flushDeletes();
    EXPECT_TRUE(removed.isNull());

    QPointer<MixerItemWidget> first = m_area->stripAt(0);
    m_area->reset();
    EXPECT_TRUE(stripTracks().isEmpty());
    flushDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(MixerAreaTest, TheDropLineShowsBetweenStripsOnceAtATime)
{
    // isVisible() is true only when the ancestors are shown too, so the area must be on screen
    // before the line can be tested.
    m_area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
    QFrame *line = m_area->dropIndicator();
    EXPECT_FALSE(line->isVisible());

    const auto lineTop = [this, line] {
        // A layout normally applies a change on a later event; activating it here makes the
        // geometry current before it is read.
        m_area->layout()->activate();
        return line->geometry().top();
    };
    state->setThDropIndicatorIndex(1);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(lineTop(), 88);
    EXPECT_EQ(line->height(), 2);
    // The line takes up room in the layout: strip 1 starts at 88 + 2 = 90 while the line is above
    // it, and is back at 88 once the line has moved to the end.
    EXPECT_EQ(m_area->stripAt(1)->geometry().top(), 90);

    state->setThDropIndicatorIndex(3); // below the last strip
    EXPECT_EQ(lineTop(), 3 * 88);
    EXPECT_EQ(m_area->stripAt(1)->geometry().top(), 88);
    EXPECT_EQ(m_area->layout()->indexOf(line), 3);
    int lines = 0;
    // The search also finds subclasses of QFrame, such as labels. Comparing the meta object keeps
    // plain frames only, so a second drop line left behind would be counted.
    for (const QFrame *frame : m_area->findChildren<QFrame *>())
        lines += frame->metaObject() == &QFrame::staticMetaObject && frame->isVisible() ? 1 : 0;
    EXPECT_EQ(lines, 1);

    // An index of -1 means no drop row. The line is then taken out of the layout as well as
    // hidden, so it leaves no gap.
    state->setThDropIndicatorIndex(-1);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(m_area->layout()->indexOf(line), -1);
}

// A header drag over the mixer: the strip under the pointer, whichever of its parts is hit,
// names the drop row; below the strips is the end of the list; leaving takes the line away.
TEST_F(MixerAreaTest, AHeaderDragOverTheStripsPlacesTheDropLine)
{
    m_area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
    m_area->layout()->activate();
    std::unique_ptr<QMimeData> data(TrackViewState::createTrackIndexesMimeData({0}));
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    // The drag events go to the area itself, not to the part under the pointer, so the centres are
    // mapped to the area's coordinates.
    const auto centreOf
        = [this](QWidget *widget) { return widget->mapTo(m_area.get(), widget->rect().center()); };
    QDragEnterEvent enter(QPoint(5, 5), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_area.get(), &enter);
    // The third strip covers y 176 to 263, so y 256 lies inside it and y 314 lies below all
    // strips. The last case goes back up from the end, so the index must be able to fall as well
    // as rise.
    const struct
    {
        const char *name;
        QPoint pos;
        int index;
    } cases[] = {
        {"solo button of the first strip", centreOf(m_area->stripAt(0)->soloButton()), 0},
        {"pan slider of the second", centreOf(m_area->stripAt(1)->panSlider()), 1},
        {"free space of the third", QPoint(300, 2 * 88 + 80), 2},
        {"below the strips", QPoint(100, 3 * 88 + 50), 3},
        {"level meter of the second", centreOf(m_area->stripAt(1)->levelMeter()), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The line of the case before would push the strips below it 2 px down.
        state->setThDropIndicatorIndex(-1);
        // The positions in the table were taken without a line, so the strips must be back in
        // those places before the move is sent.
        m_area->layout()->activate();
        QDragMoveEvent move(c.pos, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_area.get(), &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(state->thDropIndicatorIndex(), c.index);
        EXPECT_TRUE(m_area->dropIndicator()->isVisible());
    }
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(m_area.get(), &leave);
    EXPECT_EQ(state->thDropIndicatorIndex(), -1);
    EXPECT_FALSE(m_area->dropIndicator()->isVisible());
}

TEST_F(MixerAreaTest, APressOnEmptySpaceClearsTheTrackSelection)
{
    state->setSelectedTrackIDs({0, 2});
    // The spy starts after the selection is made, so the one signal counted is the clearing, which
    // drops both tracks together.
    QSignalSpy changed(state.get(), &TrackViewState::selectedTracksChanged);
    click(m_area.get(), QPointF(100, 3 * 88 + 50));
    EXPECT_TRUE(state->selectedTrackIDs().isEmpty());
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(MixerAreaTest, ADoubleClickOnSoloOrRecordTogglesTwice)
{
    withInputDevice(true);
    MixerItemWidget *audio = m_area->stripAt(1);
    ASSERT_TRUE(audio->recordButton()->isEnabled());

    doubleClick(audio->soloButton(), QPointF(16, 40));
    EXPECT_FALSE(a->solo());
    // Solo goes on with the first press and off with the double click, each as an undo step of its
    // own. The single click that follows turns it on, which shows that the button still responds.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 2);
    click(audio->soloButton(), QPointF(16, 40));
    EXPECT_TRUE(a->solo());
    EXPECT_TRUE(audio->soloButton()->isSolo());

    doubleClick(audio->recordButton(), QPointF(16, 40));
    EXPECT_FALSE(a->record());
    click(audio->recordButton(), QPointF(16, 40));
    EXPECT_TRUE(a->record());
    EXPECT_FALSE(audio->recordButton()->isPressed());
}

TEST_F(MixerAreaTest, TheRecordButtonIsEnabledOnlyForTracksThatCanRecord)
{
    // Strip 0 is a sing track and stays disabled even with a device present; strip 1 is an audio
    // track and follows the device.
    MixerRecordButton *sing = m_area->stripAt(0)->recordButton();
    MixerRecordButton *audio = m_area->stripAt(1)->recordButton();
    EXPECT_FALSE(sing->isEnabled());
    EXPECT_FALSE(audio->isEnabled());

    withInputDevice(true);
    EXPECT_FALSE(sing->isEnabled());
    EXPECT_TRUE(audio->isEnabled());
    // grab() paints the strip into an image without a window, so the colour of the button's dot
    // can be read while the area is still hidden.
    const QColor dot = audio->grab().toImage().pixelColor(16, 44);
    EXPECT_EQ(dot, QColor(Qt::white));

    withInputDevice(false);
    EXPECT_FALSE(audio->isEnabled());
    EXPECT_EQ(audio->grab().toImage().pixelColor(16, 44), QColor(0x1A, 0x1B, 0x1F));
    // Disabled: a click arms nothing and selects nothing.
    QWidget window;
    m_area->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(audio, Qt::LeftButton, Qt::NoModifier, QPoint(16, 44));
    EXPECT_FALSE(a->record());
    EXPECT_TRUE(state->selectedTrackIDs().isEmpty());
    // Taken back before the window goes out of scope: a parent widget deletes its children, and
    // m_area already owns this one.
    m_area->setParent(nullptr);
}

TEST_F(MixerAreaTest, ALongNameIsShortenedInTheMiddleAndAgainOnResize)
{
    const QString name = QStringLiteral("a rather long track name that does not fit");
    // The label is a child of the area, which deletes it, but it is not added to the layout, so
    // the widths set below stay as they are.
    MixerTrackNameLabel *label = new MixerTrackNameLabel(state.get(), a, m_area.get());
    label->resize(400, 20);
    m_area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
    a->setName(name);
    emit state->trackViewNameMayChanged(a);
    EXPECT_EQ(label->text(), name);
    label->resize(90, label->height());
    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("a ")));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("fit")));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), 90);

    // Widening brings back the full name, so the shortening has to start from the track's name and
    // not from the text already shortened.
    label->resize(400, label->height());
    EXPECT_EQ(label->text(), name);
}

TEST_F(MixerAreaTest, ADoubleClickOnTheNameRenamesInOneStep)
{
    MixerTrackNameLabel *label = m_area->stripAt(1)->nameLabel();
    const QByteArray before = record();
    qovtest::sendMouse(
        label, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    FloatLineEdit *editor = label->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("a"));
    EXPECT_EQ(editor->width(), label->width());
    // Emitting the editor's result signal stands in for typing a name and finishing the edit.
    emit editor->editingFinishedWithResult(QStringLiteral("lead"));
    EXPECT_EQ(a->name(), QStringLiteral("lead"));
    EXPECT_EQ(label->text(), QStringLiteral("lead"));
    ASSERT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
    editor->close();

    // The master's label renames nothing.
    MixerTrackNameLabel master(state.get(), nullptr);
    qovtest::sendMouse(
        &master, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(master.editor(), nullptr);
}

TEST_F(MixerAreaTest, TheCompactStripWithoutATrackStandsForTheMaster)
{
    // The master belongs to the project singleton, not to this strip. The undo at the end of the
    // test both checks the step and puts this gain back.
    const float savedMaster = Project::instance()->master().gain();
    MixerTrackControlItemWidget strip(state.get(), nullptr);
    strip.resize(322, 100);
    EXPECT_EQ(strip.nameLabel()->text(), QStringLiteral("Master"));
    EXPECT_EQ(strip.levelMeter()->track(), nullptr);
    // These three calls are one fader gesture: begin, preview, commit. The commit leaves the undo
    // step that is taken back below.
    strip.levelMeter()->beginPreview();
    strip.levelMeter()->setPreviewGain(-6.0f);
    strip.levelMeter()->commitPreview();
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), -6.0f);

    // The same strip is pointed at another track, and its label, slider and meter must all follow.
    strip.setTrack(a);
    EXPECT_EQ(strip.nameLabel()->text(), QStringLiteral("a"));
    EXPECT_EQ(strip.panSlider()->track(), a);
    EXPECT_EQ(strip.levelMeter()->track(), a);
    RIRUndoStack::instance()->undo();
    EXPECT_FLOAT_EQ(Project::instance()->master().gain(), savedMaster);
}

TEST_F(MixerAreaTest, APressOnAStripActsOnItsHeader)
{
    TrackHeadArea *column = view->thWidget();
    ASSERT_NE(column, nullptr);
    if (!column->getHeaderFor(a))
        emit state->trackAdded(a, false); // a column that was not yet told of the project
    ASSERT_NE(column->getHeaderFor(a), nullptr);
    MixerItemWidget *strip = m_area->stripAt(1);
    // Free space of the strip, right of the buttons and below the controls.
    click(strip, QPointF(200, 80));
    EXPECT_EQ(state->selectedTrackIDs(), (QList<int> {1}));
    EXPECT_FALSE(strip->isDragSrc());

    // A track without a header forwards nothing.
    const auto loose = singTrack("loose");
    MixerItemWidget orphan(loose, state.get(), m_calculator.get());
    LogCapture log;
    click(&orphan, QPointF(200, 80));
    EXPECT_TRUE(log.contains(QStringLiteral("!!A_ASSERT failed: \"header\"")));
    EXPECT_EQ(state->selectedTrackIDs(), (QList<int> {1}));
}

} // namespace
} // namespace arrangement_test
