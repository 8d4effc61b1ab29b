/*
 * Sends mouse and key events, key-column signals and direct scene calls to the piano roll, then
 * checks the selection, caret, horizontal range, undo count and context menu. The fixture supplies
 * six known notes, and select() puts selection, range and caret into a known state before the
 * gestures that depend on them. at() turns a scene tick and pitch into a viewport point, and
 * snappedTickAt() gives the tick the caret should land on, so the checks hold at whatever scroll
 * and scale the view has. Tests that count undo steps in a loop clear the stack after select(), so
 * that only the gesture itself is counted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "Component/DataManagement/FileManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"

#include "RoutingFixture.h"

namespace {

using SceneRoutingTest = RoutingFixture;

// Compared as a whole with entries(), so order, separators and the exact captions all count; a
// change to the menu has to be made here too.
const QStringList kInsideMenu {
    "复制", "粘贴", "克隆", "剪切", "删除", "-", "全选", "-", "设置循环段", "[sub]"};
// A selected note's own menu; the selection has no gap, so both lyric shifts are offered.
const QStringList kNoteMenu {"复制", "粘贴", "克隆", "剪切", "删除", "-", "全选", "-", "编辑歌词",
    "由此前置歌词", "由此后移歌词", "-", "设置循环段", "[sub]"};
// The press has already cleared the selection here, so the copy, clone, cut and delete entries are
// gone while paste and split stay.
const QStringList kOutsideMenu {"粘贴", "分割", "-", "全选", "-", "设置循环段", "[sub]"};
// The same menu with Shift held at the release: a block with the two export entries is added
// before the loop entry.
const QStringList kOutsideShiftMenu {"粘贴", "分割", "-", "全选", "-", "导出 QOVSequence 文件...",
    "导出 QOVSequence List文件...", "-", "设置循环段", "[sub]"};

// The click has to deselect, move the caret and hide a shadow as one command, so that a single
// undo brings all three back.
TEST_F(SceneRoutingTest, ClickOnEmptySpaceClearsAndMovesTheCaretInOneUndoStep)
{
    // With a pending shadow the click also hides it: its own commands, still one step.
    for (const bool shadow : {false, true}) {
        SCOPED_TRACE(shadow ? "with a shadow" : "without a shadow");
        select({0, 1});
        undo()->clear();
        if (shadow)
            item(0)->setShadowDur(960);
        // Tick 4810 is past the last note's end at 3450, so the point hits no note. It is also no
        // multiple of 120, so a caret placed without snapping would show.
        const QPoint point = at(4810, 70);
        const int tick = snappedTickAt(point);
        ASSERT_EQ(tick % 120, 0) << "the click snaps to the grid";

        QTest::mouseClick(viewport(), Qt::LeftButton, {}, point);

        EXPECT_TRUE(selected().isEmpty());
        EXPECT_EQ(m_state->caretTick(), tick);
        // With nothing selected the range collapses to the caret: both ends hold the same tick.
        EXPECT_EQ(
            m_state->horizontalSelectionRange(), std::make_pair(double(tick), double(tick)));
        EXPECT_FALSE(item(0)->showShadow());
        ASSERT_EQ(undo()->count(), 1);

        undo()->undo();
        EXPECT_EQ(selected(), QList<int>({0, 1}));
        // Notes 0 and 1 span 0..480 and 480..960, hence the range 0..960; select() had put the
        // caret at its start, 0.
        EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(0.0, 960.0));
        EXPECT_EQ(m_state->caretTick(), 0);
        // The undo shows the shadow again only in the pass that had one.
        EXPECT_EQ(item(0)->showShadow(), shadow);
        undo()->redo();
        EXPECT_TRUE(selected().isEmpty());
        EXPECT_EQ(m_state->caretTick(), tick);
        EXPECT_FALSE(item(0)->showShadow());
    }
}

// Shift on empty space leaves selection, caret and range as they are. The checks stand before the
// release, so they cover the press alone.
TEST_F(SceneRoutingTest, ShiftPressOnEmptySpaceNeitherMovesTheCaretNorClears)
{
    select({0, 1});
    const int caret = m_state->caretTick();
    const QPoint point = at(4800, 70);

    QTest::mousePress(viewport(), Qt::LeftButton, Qt::ShiftModifier, point);

    EXPECT_EQ(selected(), QList<int>({0, 1}));
    EXPECT_EQ(m_state->caretTick(), caret);
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(0.0, 960.0));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::ShiftModifier, point);
}

// The press decides what happens to the selection, the release opens the menu. The checks
// therefore stand between the two events, and each case names the modifiers of both separately.
TEST_F(SceneRoutingTest, RightClicksKeepOrMoveAndOfferTheirMenu)
{
    // With notes 0 to 2 selected the range is 0..1440. Tick 700 at pitch 70 is inside it but on no
    // note, 4800 is outside it, and tick 240 at pitch 60 is the middle of note 0.
    const struct
    {
        const char *name;
        int tick;
        int pitch;
        Qt::KeyboardModifiers pressModifiers;
        Qt::KeyboardModifiers releaseModifiers;
        bool selectionKept;
        QStringList menu; // empty: no menu
    } cases[] = {
        {"inside the selection", 700, 70, {}, {}, true, kInsideMenu},
        {"inside, Shift at the release", 700, 70, {}, Qt::ShiftModifier, true, kInsideMenu},
        {"outside the selection", 4800, 70, {}, {}, false, kOutsideMenu},
        {"outside, Shift at the release", 4800, 70, {}, Qt::ShiftModifier, false,
            kOutsideShiftMenu},
        {"over a note", 240, 60, {}, {}, true, kNoteMenu},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select({0, 1, 2});
        undo()->clear();
        const QPoint point = at(c.tick, c.pitch);
        const int tick = snappedTickAt(point);

        QTest::mousePress(viewport(), Qt::RightButton, c.pressModifiers, point);
        if (c.selectionKept) {
            EXPECT_EQ(selected(), QList<int>({0, 1, 2}));
            EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(0.0, 1440.0));
        } else {
            EXPECT_TRUE(selected().isEmpty());
            EXPECT_EQ(m_state->caretTick(), tick);
        }
        QTest::mouseRelease(viewport(), Qt::RightButton, c.releaseModifiers, point);

        QMenu *menu = popup();
        if (c.menu.isEmpty()) {
            EXPECT_EQ(menu, nullptr);
        } else {
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(entries(menu), c.menu);
            // Without a parent nothing else would delete the menu, so it has to delete itself on
            // closing; closePopup() then runs the deferred deletion before the next case.
            EXPECT_EQ(menu->parent(), nullptr);
            EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
        }
        // A kept selection adds no undo step; clearing it and moving the caret together add one.
        EXPECT_EQ(undo()->count(), c.selectionKept ? 0 : 1);
        closePopup();
    }
}

// With the scissors tool the right click offers no editing entries, not even paste or select all.
// TearDown() closes the menu that is still open here.
TEST_F(SceneRoutingTest, ScissorRightReleaseOffersOnlyTheLoopAndTheGrid)
{
    m_state->setMouseModeTool(PianoTools::PMT_Scissors);
    const QPoint point = at(4800, 70);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, point);
    QMenu *menu = popup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu), QStringList({"设置循环段", "[sub]"}));
}

TEST_F(SceneRoutingTest, PitchModePressMovesTheCaretOnlyWithTheSmoothTool)
{
    m_state->setToolMode(PianoTools::PTM_Pitch);
    const struct
    {
        PianoTools::PitchTool tool;
        bool moves;
    } cases[] = {{PianoTools::PIT_Pen, false}, {PianoTools::PIT_Eraser, false},
        {PianoTools::PIT_Smooth, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tool));
        m_state->setPitchModeTool(c.tool);
        // The caret goes back to 0 before each press, so a tool that must not move it is
        // recognised by the caret still being 0.
        m_state->askCaretChange(m_state->currTrackIndex(), 0, true);
        const QPoint point = at(4800, 70);
        const int tick = snappedTickAt(point);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(m_state->caretTick(), c.moves ? tick : 0);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, point);
    }
}

// The key column's signals are emitted directly, with no mouse involved. The selection follows the
// rows between the first row and the current one, and shrinks again when the pointer comes back.
TEST_F(SceneRoutingTest, KeyColumnDragSelectsTheRowsBetweenPressAndPointer)
{
    PianoRollWidget *keys = m_view->pianoRollWidget();
    ASSERT_NE(keys, nullptr);
    const struct
    {
        const char *step;
        int row; // -1: the end of the drag
        QList<int> pitches;
    } steps[] = {
        {"press 60", 60, {60}},
        {"move to 64", 64, {60, 61, 62, 64}},
        {"back to 62", 62, {60, 61, 62}},
        {"release", -1, {60, 61, 62}},
    };
    bool first = true;
    int commands = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        if (s.row == -1) {
            emit keys->pressSelectEnd();
        } else {
            if (first)
                emit keys->pressSelectBegin(s.row);
            else
                emit keys->pressSelectMove(s.row);
            // The press and each move push one undo command of their own; the end of the drag
            // pushes none, so the count stays at 3.
            ++commands;
        }
        first = false;
        EXPECT_EQ(selectedPitches(), s.pitches);
        EXPECT_EQ(undo()->count(), commands);
    }
    // The end of the drag sets both rows back to -1, which means no row, while the selection
    // stays.
    EXPECT_EQ(m_scene->pressSelectBeginPitch(), -1);
    EXPECT_EQ(m_scene->pressSelectEndPitch(), -1);
    EXPECT_EQ(m_state->horizontalSelectionRange(), std::make_pair(0.0, 1440.0));

    // The steps are undone one move at a time: from 60..62 back to the selection at row 64, then
    // to the one the press made.
    undo()->undo();
    EXPECT_EQ(selectedPitches(), QList<int>({60, 61, 62, 64}));
    undo()->undo();
    EXPECT_EQ(selectedPitches(), QList<int>({60}));
}

TEST_F(SceneRoutingTest, FoldedRowsNeverSelectAPitchWithoutARow)
{
    // C major folded without the notes' own pitches: 61 and 66 have no row.
    RIRPianoScaleYAxisCalculator *calcY = m_view->scaleCalcY();
    calcY->setMusicalScaleOn(true);
    calcY->setCurrPrimaryTone(0);
    calcY->setCurrMusicalScaleConf(QStringLiteral("Major"));
    calcY->setCurrNotePitchSet({});
    calcY->setMusicalScaleFoldOn(true);
    // Folding numbers the rows anew, so the pitches have to be converted to rows before they are
    // given to the scene. A pitch without a row converts to -1.
    const int row60 = calcY->getMSFoldOnToneForNormalTone(60, false);
    const int row67 = calcY->getMSFoldOnToneForNormalTone(67, false);
    ASSERT_EQ(calcY->getMSFoldOnToneForNormalTone(61, false), -1);

    m_scene->setPressSelectBeginPitch(row60);
    m_scene->setPressSelectEndPitch(row67);
    m_scene->updatePressSelection();

    // Pitches 61 and 66 lie between 60 and 67 but have no row, so their notes stay unselected.
    EXPECT_EQ(selectedPitches(), QList<int>({60, 62, 64, 67}));
}

// The first call changes the begin row from -1 to 60 and signals; the repeated 60 does not. The
// end row is -1 already, so setting -1 is no change either.
TEST_F(SceneRoutingTest, PressSelectRowsAreSignalledOnlyWhenTheyChange)
{
    QSignalSpy begin(m_scene, &SingPatternEditGraphicsScene::pressSelectBeginPitchChanged);
    QSignalSpy end(m_scene, &SingPatternEditGraphicsScene::pressSelectEndPitchChanged);
    m_scene->setPressSelectBeginPitch(60);
    m_scene->setPressSelectBeginPitch(60);
    m_scene->setPressSelectEndPitch(-1);
    EXPECT_EQ(begin.count(), 1);
    EXPECT_EQ(end.count(), 0);
}

// Records the pointer moves that reach a widget.
class MoveRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto *move = static_cast<QMouseEvent *>(event);
            positions.append(move->position().toPoint());
            modifiers.append(move->modifiers());
        }
        // The event goes on to the widget, so recording does not alter how the move is handled.
        return false;
    }
    QList<QPoint> positions;
    QList<Qt::KeyboardModifiers> modifiers;
};

TEST_F(SceneRoutingTest, OptionDuringANoteDragPostsOneMoveAtThePointer)
{
    const QPoint point = viewport()->rect().center();
    QCursor::setPos(viewport()->mapToGlobal(point));
    // The platform reports the pointer's own move; it must not count below.
    QCoreApplication::processEvents();
    // If the platform did not place the pointer there, the positions compared below would mean
    // nothing.
    ASSERT_EQ(viewport()->mapFromGlobal(QCursor::pos()), point);
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "not dragging");
        if (dragging) {
            // The drag is set up by hand instead of by mouse, so that no moves of its own reach
            // the recorder.
            m_scene->setCurrNoteDragActionSource(item(0));
            m_scene->setCurrNoteDragAction(SingPatternEditGraphicsScene::kDragActionMoveBlock);
        }
        MoveRecorder recorder;
        viewport()->installEventFilter(&recorder);
        // One key event, one move. A modifier key's event holds the modifiers from before
        // the key, as the platforms report them; QKeyEvent::modifiers() gives them after.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view.get(), &press);
        QCoreApplication::processEvents();
        if (dragging) {
            ASSERT_EQ(recorder.positions.size(), 1);
            EXPECT_EQ(recorder.positions.first(), point);
            EXPECT_TRUE(recorder.modifiers.first() & Qt::AltModifier);
        } else {
            EXPECT_TRUE(recorder.positions.isEmpty());
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(m_view.get(), &release);
        QCoreApplication::processEvents();
        // One move for the key press and one for the release; the second has to arrive without
        // Alt, so that the drag notices the key is up.
        EXPECT_EQ(recorder.positions.size(), dragging ? 2 : 0);
        if (dragging) {
            EXPECT_FALSE(recorder.modifiers.last() & Qt::AltModifier);
        }

        // The test keyboard: QTest presses Option as a modifier, then as the key; the
        // application's modifier state holds it, and each key event posted its move.
        QTest::keyPress(m_view.get(), Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
        // Two moves from the events sent above plus two from the single QTest::keyPress() call,
        // which sends a pair of key events, make 4.
        EXPECT_EQ(recorder.positions.size(), dragging ? 4 : 0);
        QTest::keyRelease(m_view.get(), Qt::Key_Alt);
        QCoreApplication::processEvents();
        EXPECT_FALSE(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
        viewport()->removeEventFilter(&recorder);
    }
    // No mouse release ended this drag, so its action and source are reset by hand.
    m_scene->resetCurrNoteDragAction();
    m_scene->resetCurrNoteDragActionSource();
}

TEST_F(SceneRoutingTest, NoteAwareSnapConvertsTicksButPassesNoBoundThrough)
{
    // The last note ends at scene 3450 (global 5370), between the grid lines 5280 and 5400.
    EXPECT_EQ(m_scene->getWithNoteCelledTickForTick(3440, CellMode::Round, false), 3450);
    // Floor goes down to the grid line at global 5280, which is scene 5280 - 1920 = 3360. Round
    // above chose the note's end, 10 ticks away, over the line at 3480, 40 ticks away.
    EXPECT_EQ(m_scene->getWithNoteCelledTickForTick(3440, CellMode::Floor, true), 3360);
    // On a grid line with no note between: no bound.
    EXPECT_EQ(m_scene->getWithNoteCelledTickForTick(4800, CellMode::Round, true), -1);
    // With false the same tick yields the grid line itself. The -1 above is a marker and must not
    // be converted like a tick, which would make it -1 - 1920 = -1921.
    EXPECT_EQ(m_scene->getWithNoteCelledTickForTick(4800, CellMode::Round, false), 4800);
    EXPECT_EQ(m_scene->getWithNoteCellConsideredTickForTick(4800, CellMode::Round, true), -1);
    const double x = m_scene->getPaintXForTick(3440);
    EXPECT_EQ(m_scene->getWithNoteCelledTickForPaintX(x, CellMode::Round, false), 3450);
    // Ceil from 3440 meets the note's end at 3450 before the grid line at 3480.
    EXPECT_EQ(m_scene->getWithNoteCellConsideredTickForPaintX(x, CellMode::Ceil, true), 3450);
}

// Every file below the folder, recursively.
QSet<QString> filesBelow(const QString &folder)
{
    QSet<QString> files;
    // Hidden files are included so that none is missed, and the paths are absolute so that two
    // listings can be subtracted from each other.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QFileInfo(it.next()).absoluteFilePath());
    return files;
}

TEST_F(SceneRoutingTest, ExportEntriesWriteInsideTheExportFolderWhateverThePatternName)
{
    // Joined to the folder path unchanged, this name would lead one folder up.
    pattern()->setName(QStringLiteral("../x"));
    makeGroup();
    const QString root = QDir::cleanPath(FileManager::getDefaultExportFolderPath());
    const QString home = QDir::homePath();
    // The listing covers the whole home folder, not just the export folder, so a file written next
    // to the export folder would be noticed as well.
    const QSet<QString> before = filesBelow(home);

    const QPoint point = at(4800, 70);
    QTest::mousePress(viewport(), Qt::RightButton, {}, point);
    // Shift is needed only at the release, which is where the export entries are added.
    QTest::mouseRelease(viewport(), Qt::RightButton, Qt::ShiftModifier, point);
    QMenu *menu = popup();
    ASSERT_NE(menu, nullptr);
    QAction *list = entry(menu, QStringLiteral("导出 QOVSequence List文件..."));
    ASSERT_NE(list, nullptr);
    list->trigger();

    const QSet<QString> written = filesBelow(home) - before;
    ASSERT_EQ(written.size(), 1);
    const QString file = *written.begin();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".qovl")));
    // Canonical paths have links and ".." resolved, so the prefix compares real locations. The
    // added "/" keeps a sibling folder whose name merely begins the same from matching.
    EXPECT_TRUE(
        QFileInfo(file).canonicalFilePath().startsWith(QFileInfo(root).canonicalFilePath() + "/"))
        << file.toStdString();
}

} // namespace
