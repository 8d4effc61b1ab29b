#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "PianoViewFixture.h"

namespace {

using CF = CursorFactory::QovCustomCursors;
using PianoTools::PTM_Mouse;
using PianoTools::PTM_Pitch;

constexpr int kNoQuantization = 2147483647;

class PianoViewTest : public PianoViewFixture
{
protected:
    void setTool(PianoTools::ToolMode mode, int tool)
    {
        if (mode == PTM_Mouse)
            m_state->setMouseModeTool(PianoTools::MouseTool(tool));
        else
            m_state->setPitchModeTool(PianoTools::PitchTool(tool));
        m_state->setToolMode(mode);
    }

    SingNoteGraphicsObject *item(int index) const
    {
        return pianoScene()->getNoteItemFor(m_pattern->notes().at(index));
    }

    // The viewport point of a scene tick and pitch row line.
    QPoint pointFor(double tick, double pitch) const
    {
        const double x = m_view->getPaintXForTick(tick);
        const double sceneY = calcY()->getPaintYForSemitone(pitch);
        const double y = m_view->mapFromSceneF(QPointF(0, sceneY)).y();
        return QPoint(int(std::round(x)), int(std::round(y)));
    }


    void SetUp() override
    {
        PianoViewFixture::SetUp();
        m_pattern = pattern();
    }

    std::shared_ptr<SingPattern> m_pattern;
};

TEST_F(PianoViewTest, KeyColumnSitsLeftOfViewportAndScrollsWithRows)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    EXPECT_EQ(keys->width(), 83);
    EXPECT_EQ(viewport()->geometry().left(), 83);
    const int top = viewport()->y();
    EXPECT_EQ(keys->y(), top - m_view->verticalScrollBar()->value());
    m_view->alignSemitoneToY(100, 0);
    EXPECT_EQ(keys->y(), top - m_view->verticalScrollBar()->value());
    // A key's row in the column lines up with the same row in the viewport.
    const QPoint inViewport = pointFor(0, 65.5);
    const QPoint inView = viewport()->mapTo(m_view.get(), inViewport);
    const double keyY = keys->mapFrom(m_view.get(), inView).y();
    EXPECT_EQ(static_cast<int>(keys->scaleCalc()->getSemitoneForPaintY(keyY)), 65);
}

TEST_F(PianoViewTest, CursorFollowsTool)
{
    struct Case
    {
        PianoTools::ToolMode mode;
        int tool;
        CF cursor; // Invalid: unchanged from the eraser before
    };
    const Case cases[] = {
        {PTM_Mouse, PianoTools::PMT_Pen, CF::Painter},
        {PTM_Mouse, PianoTools::PMT_Pointer, CF::Normal},
        {PTM_Mouse, PianoTools::PMT_Scissors, CF::Scissors},
        {PTM_Pitch, PianoTools::PIT_Pen, CF::Painter},
        {PTM_Pitch, PianoTools::PIT_Fixed, CF::Brush},
        {PTM_Pitch, PianoTools::PIT_Vibrato, CF::Invalid},
        {PTM_Pitch, PianoTools::PIT_Anchor, CF::Invalid},
        {PTM_Pitch, PianoTools::PIT_Smooth, CF::Invalid},
    };
    for (const Case &c : cases) {
        setTool(PTM_Pitch, PianoTools::PIT_Eraser);
        ASSERT_EQ(m_state->rememberedCustomCursor(), CF::Eraser);
        setTool(c.mode, c.tool);
        const CF expected = c.cursor == CF::Invalid ? CF::Eraser : c.cursor;
        EXPECT_EQ(m_state->rememberedCustomCursor(), expected) << c.mode << " " << c.tool;
    }
}

TEST_F(PianoViewTest, ToolDecidesBandFocusAndRulerFocus)
{
    struct Case
    {
        PianoTools::ToolMode mode;
        int tool;
        bool band;
        ActionFocus::Focusable action;
        ActionFocus::Focusable ruler;
    };
    const Case cases[] = {
        {PTM_Mouse, PianoTools::PMT_Pointer, true, ActionFocus::Note, ActionFocus::Note},
        {PTM_Mouse, PianoTools::PMT_Pen, false, ActionFocus::Note, ActionFocus::Note},
        {PTM_Mouse, PianoTools::PMT_Scissors, false, ActionFocus::Note, ActionFocus::Note},
        {PTM_Pitch, PianoTools::PIT_Pen, false, ActionFocus::PenPitch, ActionFocus::PenPitch},
        {PTM_Pitch, PianoTools::PIT_Fixed, false, ActionFocus::PenPitch, ActionFocus::PenPitch},
        {PTM_Pitch, PianoTools::PIT_Eraser, false, ActionFocus::PenPitch, ActionFocus::PenPitch},
        {PTM_Pitch, PianoTools::PIT_Vibrato, false, ActionFocus::Vibrato, ActionFocus::Vibrato},
        {PTM_Pitch, PianoTools::PIT_Anchor, false, ActionFocus::Anchor, ActionFocus::Anchor},
        {PTM_Pitch, PianoTools::PIT_Smooth, true, ActionFocus::Note, ActionFocus::PenPitch},
    };
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    for (const Case &c : cases) {
        // A tool of the other mode first, so that every case is a change.
        setTool(c.mode == PTM_Mouse ? PTM_Pitch : PTM_Mouse, 0);
        setTool(c.mode, c.tool);
        EXPECT_EQ(m_view->shouldProcessRubberBand(), c.band) << c.mode << " " << c.tool;
        EXPECT_EQ(ActionFocus::instance()->currentFocus(), c.action) << c.mode << " " << c.tool;
        EXPECT_EQ(m_view->tlWidget()->baseFocus(), c.ruler) << c.mode << " " << c.tool;
    }
    // Away from the editing areas and without keyboard focus, a tool change takes no focus.
    m_view->clearFocus();
    ActionFocus::instance()->grabFocus(ActionFocus::Track);
    setTool(PTM_Pitch, PianoTools::PIT_Vibrato);
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Track);
}

TEST_F(PianoViewTest, ShortcutTable)
{
    QList<QKeySequence> keys;
    for (QShortcut *shortcut : m_view->findChildren<QShortcut *>()) {
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
        keys.append(shortcut->key());
    }
    for (const char *key : {"V", "B", "X", "1", "2", "3", "4", "5"})
        EXPECT_EQ(keys.count(QKeySequence(QString::fromLatin1(key))), 1) << key;
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_4, Qt::Key_5})
        EXPECT_EQ(keys.count(QKeySequence(Qt::KeypadModifier | key)), 1) << key;
    EXPECT_EQ(keys.count(QKeySequence(Qt::KeypadModifier | Qt::Key_3)), 0);
    EXPECT_EQ(keys.size(), 12);
}

TEST_F(PianoViewTest, ShortcutWithoutStudioIsDroppedWithAssertion)
{
    m_allowAssertions = true;
    if (CreateManager::instance() && CreateManager::instance()->getMainStudioWidget())
        GTEST_SKIP() << "a studio exists in this process";
    m_view->sendToolShortcutMsg(PTM_Mouse, PianoTools::PMT_Pen);
    EXPECT_EQ(m_state->mouseModeTool(), PianoTools::PMT_Pointer);
    EXPECT_TRUE(m_log.contains(QStringLiteral("CreateManager::instance()->getMainStudioWidget()")));

    // Without a pattern the shortcut is not even tried.
    m_log.clear();
    m_state->setCurrPattern(nullptr, nullptr);
    m_view->sendToolShortcutMsg(PTM_Mouse, PianoTools::PMT_Pen);
    EXPECT_FALSE(m_log.contains(QStringLiteral("getMainStudioWidget")));
}

// The studio's toolbar model, built with the studio when no earlier test built it.
RIRPatternToolbarModel *studioToolbarModel()
{
    if (!CreateManager::instance()->getMainStudioWidget())
        CreateManager::instance()->constructMainStudioWidget();
    return CreateManager::instance()->getMainStudioWidget()->assembler()->patternToolbarModel();
}

// The keys reach the tools through the studio's toolbar model, which clicks the toolbar's
// control as the user would and so sets the state's tool.
TEST_F(PianoViewTest, ShortcutKeysSwitchToolAndCursor)
{
    RIRPatternToolbarModel *model = studioToolbarModel();
    ASSERT_NE(model->pianoToolBar(), nullptr);
    // The studio outlives the tests: back to the note pointer, on this test's pattern (which
    // has no synthesis group, so pitch tools need no parameters).
    model->reloadModule();
    model->onTrackCurrentPatternIndexChanged(Project::instance()->getIndexForPattern(m_pattern));
    m_view->activateWindow();
    // Window shortcuts need an active window; an X server without a window manager may
    // never activate one.
    if (!QTest::qWaitForWindowActive(m_view.get()))
        GTEST_SKIP() << "the platform does not activate the window";
    m_view->setFocus();

    struct Step
    {
        Qt::Key key;
        PianoTools::ToolMode mode;
        int tool;
        CF cursor;
    };
    const Step steps[] = {
        {Qt::Key_B, PTM_Mouse, PianoTools::PMT_Pen, CF::Painter},
        {Qt::Key_V, PTM_Mouse, PianoTools::PMT_Pointer, CF::Normal},
        {Qt::Key_X, PTM_Mouse, PianoTools::PMT_Scissors, CF::Scissors},
        {Qt::Key_3, PTM_Pitch, PianoTools::PIT_Eraser, CF::Eraser},
        {Qt::Key_4, PTM_Pitch, PianoTools::PIT_Vibrato, CF::Eraser}, // left as it was
        {Qt::Key_1, PTM_Pitch, PianoTools::PIT_Pen, CF::Painter},
        {Qt::Key_2, PTM_Pitch, PianoTools::PIT_Fixed, CF::Brush},
        {Qt::Key_5, PTM_Pitch, PianoTools::PIT_Smooth, CF::Brush},
    };
    for (const Step &step : steps) {
        QTest::keyClick(m_view.get(), step.key);
        EXPECT_EQ(m_state->toolMode(), step.mode) << step.key;
        const int tool = step.mode == PTM_Mouse ? int(m_state->mouseModeTool())
                                                : int(m_state->pitchModeTool());
        EXPECT_EQ(tool, step.tool) << step.key;
        EXPECT_EQ(m_state->rememberedCustomCursor(), step.cursor) << step.key;
    }
    // Keypad digits are taken and do nothing.
    QTest::keyClick(m_view.get(), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(m_state->pitchModeTool(), PianoTools::PIT_Smooth);
    // The studio's toolbar leaves pitch mode for the tests after this one.
    model->reloadModule();
}

// Shift+Tab folds and unfolds the editor through the studio's toolbar, once per 300 ms
// however many views see it; the limit dies with no view and never sticks.
TEST_F(PianoViewTest, ShiftTabFoldsThroughTheToolbarOncePer300Ms)
{
    PatternEditToolbar *bar = studioToolbarModel()->pianoToolBar();
    ASSERT_NE(bar, nullptr);
    bar->expandPiano();
    // A Shift+Tab of an earlier test may still hold the period.
    QTest::qWait(320);
    auto backtab = [this]() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(QCoreApplication::sendEvent(m_view.get(), &press));
        // Left to the parents, which may take it too.
        EXPECT_FALSE(press.isAccepted());
    };
    QSignalSpy changed(bar, &PatternEditToolbar::pianoVisibleChanged);
    backtab();
    EXPECT_FALSE(bar->pianoVisible());
    backtab(); // within the period
    m_view.reset();
    m_view = std::make_unique<SingPatternEditView>(m_state.get());
    backtab(); // another view, still within it
    EXPECT_FALSE(bar->pianoVisible());
    EXPECT_EQ(changed.count(), 1);

    QTest::qWait(320);
    backtab();
    EXPECT_TRUE(bar->pianoVisible());
    EXPECT_EQ(changed.count(), 2);
    // Folding is the toolbar's: the tools stay.
    EXPECT_EQ(m_state->toolMode(), PTM_Mouse);
}

// Which tool and button place the caret on a release into empty space.
TEST_F(PianoViewTest, CaretOnReleaseTable)
{
    struct Case
    {
        PianoTools::ToolMode mode;
        int tool;
        Qt::MouseButton button;
        bool moves;
    };
    const Case cases[] = {
        {PTM_Mouse, PianoTools::PMT_Pointer, Qt::LeftButton, true},
        {PTM_Mouse, PianoTools::PMT_Pointer, Qt::RightButton, true},
        {PTM_Mouse, PianoTools::PMT_Pen, Qt::LeftButton, false},
        {PTM_Mouse, PianoTools::PMT_Pen, Qt::RightButton, true},
        {PTM_Mouse, PianoTools::PMT_Scissors, Qt::LeftButton, false},
        {PTM_Mouse, PianoTools::PMT_Scissors, Qt::RightButton, false},
        {PTM_Pitch, PianoTools::PIT_Smooth, Qt::LeftButton, true},
        {PTM_Pitch, PianoTools::PIT_Pen, Qt::LeftButton, false},
        {PTM_Mouse, PianoTools::PMT_Pointer, Qt::MiddleButton, false},
    };
    const int tick = 6000; // no note here
    const QPoint at = pointFor(tick, 90.5);
    const int snapped = pianoScene()->getCellConsideredTickForPaintX(
        m_view->mapToSceneF(QPointF(at)).x(), CellMode::Round);
    for (const Case &c : cases) {
        setTool(c.mode, c.tool);
        m_state->setHorizontalSelectionRange(100, 200);
        RIRUndoStack::instance()->clear();
        // A release alone: the press path of the scene is not part of this.
        QTest::mouseRelease(viewport(), c.button, Qt::NoModifier, at);
        const auto range = m_state->horizontalSelectionRange();
        if (c.moves) {
            EXPECT_EQ(range, std::make_pair(double(snapped), double(snapped)))
                << c.mode << " " << c.tool << " " << c.button;
            EXPECT_EQ(m_state->caretTick(), snapped);
            EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
        } else {
            EXPECT_EQ(range, std::make_pair(100.0, 200.0))
                << c.mode << " " << c.tool << " " << c.button;
        }
    }
}

TEST_F(PianoViewTest, ReleaseInsideSelectionChangesNothing)
{
    m_state->setHorizontalSelectionRange(4000, 8000);
    RIRUndoStack::instance()->clear();
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, pointFor(6000, 90.5));
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(4000.0, 8000.0));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(PianoViewTest, BandSelectsNotesAndOneUndoRestores)
{
    item(0)->setSelected(false);
    item(1)->setSelected(false);
    m_state->setHorizontalSelectionRange(7000, 7000);
    const SingNoteSelectionSnapshot before = SingNoteSelectionSnapshot::takeSnapshot(m_state.get());
    RIRUndoStack::instance()->clear();

    band(pointFor(300, 74), pointFor(2600, 58.5));
    EXPECT_TRUE(item(0)->isSelected());
    EXPECT_TRUE(item(1)->isSelected());
    const auto range = m_state->horizontalSelectionRange();
    EXPECT_LE(range.first, 480);
    EXPECT_GE(range.second, 2400);

    ASSERT_GE(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_FALSE(item(0)->isSelected());
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_EQ(SingNoteSelectionSnapshot::takeSnapshot(m_state.get()), before);
}

TEST_F(PianoViewTest, BandTicksSnapToLeastWidth)
{
    Project::instance()->setPianoCells(kNoQuantization);
    emit m_state->userCellChanged();
    m_view->setScaleX(240); // 8 px a tick
    const double press = 6000;
    struct Case
    {
        int dTicks;
        double begin, end;
    };
    const Case cases[] = {
        {10, press, press + 15},
        {-10, press, press},
        {20, press, press + 20},
        {-20, press - 20, press},
    };
    for (const Case &c : cases) {
        m_view->alignTickToX(press, 400);
        m_state->setHorizontalSelectionRange(0, 0);
        const QPoint from = pointFor(press, 95.5);
        ASSERT_EQ(from.x(), 400);
        const QPoint to = pointFor(press + c.dTicks, 95.5);
        band(from, to);
        EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(c.begin, c.end)) << c.dTicks;
    }
}

// A short band dragged leftwards ends left of the note it selected: its release keeps the
// selection and the caret the band placed.
TEST_F(PianoViewTest, BandReleaseKeepsSelectionItMade)
{
    Project::instance()->setPianoCells(kNoQuantization);
    emit m_state->userCellChanged();
    m_view->setScaleX(240); // 8 px a tick
    m_view->alignTickToX(480, 400);
    item(0)->setSelected(false);
    item(1)->setSelected(false);
    m_state->setHorizontalSelectionRange(7000, 7000);
    RIRUndoStack::instance()->clear();

    // From 5 ticks right of the note's start to 5 ticks left of it, over its row.
    band(pointFor(485, 61.5), pointFor(475, 59.5));
    EXPECT_TRUE(item(0)->isSelected());
    EXPECT_FALSE(item(1)->isSelected());
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(480.0, 960.0));
    EXPECT_EQ(m_state->caretTick(), 480);
}

TEST_F(PianoViewTest, BandDrawsDashedOutlineWithoutFill)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    m_view->drawRubberBandRect(&painter, QRectF(5, 5, 30, 30));
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::black)); // no fill
    // Dashes of 4: the outline alternates white and background.
    int white = 0;
    for (int x = 5; x < 35; ++x)
        white += image.pixelColor(x, 5) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 5);
    EXPECT_LT(white, 25);
}

class FoldedPianoViewTest : public PianoViewTest
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        // 61 (C#) is not a tone of C major: folded, it keeps its row.
        auto a = SVSTestSupport::span(480, 480);
        a.pitch = 60;
        auto b = SVSTestSupport::span(1920, 480);
        b.pitch = 61;
        return {a, b};
    }

    void foldOn()
    {
        m_view->foldControl()->ui().scaleSwitchBtn->click();
        m_view->moreMenu()->foldButton()->click();
    }
};

TEST_F(FoldedPianoViewTest, FoldKeepsNotePitchesAsRows)
{
    foldOn();
    ASSERT_TRUE(calcY()->isMusicalScaleFoldOn());
    EXPECT_GE(calcY()->getMSFoldOnToneForNormalTone(61, false), 0);
    EXPECT_LT(calcY()->getMSFoldOnToneForNormalTone(63, false), 0);
    // The key column reports rows while folded.
    const int row = calcY()->getMSFoldOnToneForNormalTone(61, false);
    EXPECT_EQ(calcY()->getNormalToneForMSFoldOnTone(row), 61);
}

TEST_F(FoldedPianoViewTest, PitchToolsUnfoldAndNoteToolsRefold)
{
    foldOn();
    PianoToolMoreMenu *menu = m_view->moreMenu();
    setTool(PTM_Pitch, PianoTools::PIT_Pen);
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_FALSE(menu->isFoldBtnChecked());
    EXPECT_FALSE(menu->isFoldBtnEnabled());
    EXPECT_LE(m_view->getTickForViewBegin(), 0.0);

    setTool(PTM_Mouse, PianoTools::PMT_Pointer);
    EXPECT_TRUE(calcY()->isMusicalScaleFoldOn());
    EXPECT_TRUE(menu->isFoldBtnChecked());
    EXPECT_TRUE(menu->isFoldBtnEnabled());
}

TEST_F(FoldedPianoViewTest, UnchosenFoldStaysOffAfterPitchTools)
{
    m_view->foldControl()->ui().scaleSwitchBtn->click(); // scale on, not folded
    setTool(PTM_Pitch, PianoTools::PIT_Pen);
    EXPECT_FALSE(m_view->moreMenu()->isFoldBtnEnabled());
    setTool(PTM_Mouse, PianoTools::PMT_Pointer);
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_TRUE(m_view->moreMenu()->isFoldBtnEnabled());
}

TEST_F(FoldedPianoViewTest, ScaleOffWhileFoldedUnfolds)
{
    foldOn();
    m_view->foldControl()->ui().scaleSwitchBtn->click(); // scale off
    EXPECT_FALSE(calcY()->isMusicalScaleOn());
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_TRUE(m_view->moreMenu()->isFoldBtnEnabled());
    EXPECT_FALSE(m_view->moreMenu()->isFoldBtnChecked());
    EXPECT_FALSE(m_view->moreMenu()->isVisible());
}

TEST_F(PianoViewTest, ParameterPanelWheelScrollsOrZoomsTime)
{
    const double x = factorX();
    QWheelEvent zoom(QPointF(300, 100), viewport()->mapToGlobal(QPoint(300, 100)), QPoint(),
        QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    emit m_state->parameterViewWheelEventHappend(&zoom);
    advance(1);
    EXPECT_NEAR(factorX(), x * 1.4, 1e-9);

    const int vertical = m_view->verticalScrollBar()->value();
    const double y = factorY();
    QWheelEvent plain(QPointF(300, 100), viewport()->mapToGlobal(QPoint(300, 100)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
    emit m_state->parameterViewWheelEventHappend(&plain);
    advance(1);
    // Treated as Shift: no row zoom, no vertical scroll.
    EXPECT_DOUBLE_EQ(factorY(), y);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), vertical);
}

TEST_F(PianoViewTest, RebuildRequestRunsPatternSwitch)
{
    int switches = 0;
    QObject::connect(m_state.get(), &SingPatternEditState::currPatternChanged, m_view.get(),
        [&switches]() { ++switches; });
    emit m_state->currPatternRebuildAsked();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(pianoScene()->noteItems().size(), 2);
}

TEST_F(PianoViewTest, ReturnAsksForPlaybackReset)
{
    QSignalSpy reset(
        TimelineGlobalState::instance(), &TimelineGlobalState::userResetPlaybackPositionAsked);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view.get(), &press);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendEvent(m_view.get(), &enter);
    EXPECT_EQ(reset.count(), 2);
}

// Wheel events over the key column act as if they happened over the rows beside them.
TEST_F(PianoViewTest, KeyColumnWheelZoomsRowsAroundItsPitch)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    const QPoint inViewport(0, 250);
    const double pitch = m_view->getSemitoneForViewPoint(QPointF(inViewport));
    const QPoint inKeys = keys->mapFrom(m_view.get(), viewport()->mapTo(m_view.get(), inViewport));
    const double start = factorY();
    QWheelEvent event(QPointF(inKeys), keys->mapToGlobal(QPointF(inKeys)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(keys, &event);
    advance(1);
    EXPECT_NEAR(factorY(), start * 1.4, 1e-9);
    EXPECT_NEAR(m_view->getSemitoneForViewPoint(QPointF(inViewport)), pitch, rowTolerance());
}

// The column scrolls with the rows it drags: the drag must follow the pointer on the screen,
// not in the column's own moving coordinates.
TEST_F(PianoViewTest, KeyColumnMiddleDragScrollsRows)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    const int before = m_view->verticalScrollBar()->value();
    const QPoint from(40, 300);
    const QPointF globalTo = keys->mapToGlobal(QPointF(from + QPoint(0, 50)));
    QTest::mousePress(keys, Qt::MiddleButton, Qt::NoModifier, from);
    for (int i = 0; i < 2; ++i) { // the pointer rests: the second event must change nothing
        QMouseEvent move(QEvent::MouseMove, keys->mapFromGlobal(globalTo), globalTo, Qt::NoButton,
            Qt::MiddleButton, Qt::NoModifier);
        QCoreApplication::sendEvent(keys, &move);
        EXPECT_EQ(m_view->verticalScrollBar()->value(), before - 50) << i;
    }
    QTest::mouseRelease(
        keys, Qt::MiddleButton, Qt::NoModifier, keys->mapFromGlobal(globalTo).toPoint());
}

// A horizontal drag in the key column's label strip zooms the rows; the row grabbed stays
// under the pointer's screen height although the column itself moves with the rows.
TEST_F(PianoViewTest, KeyColumnStripDragZoomsAroundGrabbedRow)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    const QPoint from(10, 300);
    const QPointF globalFrom = keys->mapToGlobal(QPointF(from));
    const double start = factorY();
    const auto rowAtGlobal = [keys](QPointF global) {
        return keys->scaleCalc()->getSemitoneForPaintY(keys->mapFromGlobal(global).y());
    };
    QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, from);
    // Past the drag distance, one step that decides for zooming, then 60 px from there.
    const int dragDistance = QApplication::startDragDistance();
    double grabbed = 0;
    for (int dx : {dragDistance, dragDistance + 2, dragDistance + 62}) {
        const QPointF global = globalFrom + QPointF(dx, 0);
        if (dx == dragDistance + 2)
            grabbed = rowAtGlobal(global);
        QMouseEvent move(QEvent::MouseMove, keys->mapFromGlobal(global), global, Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(keys, &move);
    }
    EXPECT_NEAR(factorY(), start * std::exp(1.0), 1e-9);
    EXPECT_NEAR(rowAtGlobal(globalFrom), grabbed, rowTolerance());
    const double zoomed = factorY();
    QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_DOUBLE_EQ(factorY(), zoomed);
}

TEST_F(PianoViewTest, HoverPitchFollowsPointer)
{
    // Sent straight to the viewport: another window of the process may lie under the pointer.
    const QPoint at = pointFor(6000, 70.5);
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &move);
    EXPECT_EQ(m_view->pianoRollWidget()->hoverPitch(), 70);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_view.get(), &leave);
    EXPECT_EQ(m_view->pianoRollWidget()->hoverPitch(), -1);
}

} // namespace
