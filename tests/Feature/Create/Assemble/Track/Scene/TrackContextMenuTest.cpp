// The arrangement's right-click menus by track kind and place, the pattern enable toggle,
// the shared editing actions with the focus on patterns, and the requests the scene carries
// out (some refused while a pattern drag runs).
#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace arrangement_test {
namespace {

// Ticks at the fixture's 120 bpm: 900 seconds are 1800 beats.
constexpr int kTicksAt900Seconds = 1800 * 480;

// Drives the scene's menu builders directly with hand-made release events, catches the menu
// through the signal sent before it pops up, and reads or triggers its actions. The rows are s
// with s0 [0,1920) and s1 [3840,5760), an audio track with a0 [960,2880), the empty sing track t,
// and e.
class TrackContextMenuTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // Row 3: a track of no kind yet.
        e = TrackFactory::createEmptyTrack();
        Project::instance()->addTrack(e);
        QObject::connect(scene, &TrackGraphicsScene::contextMenuAboutToPopup, scene,
            [this](QMenu *menu) { m_menu = menu; });
    }

    void TearDown() override
    {
        // The menu goes first, while the scene still exists. Focus and clipboard are
        // application-wide instances, so what a test leaves in them would reach the next one.
        closeMenu();
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
        ArrangementFixture::TearDown();
    }

    // Closes the last menu and runs its deferred deletion, after which m_menu is null. Without the
    // flush the closed menu would linger and entries() would still read it.
    void closeMenu()
    {
        if (m_menu)
            m_menu->close();
        flushDeletes();
    }

    // A right-button release in the middle of the row at the tick.
    std::unique_ptr<QGraphicsSceneMouseEvent> releaseAt(int trackIndex, int tick) const
    {
        auto event = std::make_unique<QGraphicsSceneMouseEvent>(QEvent::GraphicsSceneMouseRelease);
        const RIRTrackScaleYAxisCalculator *y = scene->scaleCalcY();
        // The x comes from the tick, the y from the row's top edge plus half a row, so rounding
        // cannot push the point into a neighbouring row. An index past the last track lands below
        // the tracks, such as row 5 when there are four.
        event->setScenePos(QPointF(scene->getPaintXForTick(tick),
            y->getPaintYForTrackIndex(trackIndex) + y->trackHeight() / 2.0));
        event->setScreenPos(QPoint(100, 100));
        event->setButton(Qt::RightButton);
        return event;
    }

    // The entries of the last menu: "-" for a separator, "[title]" for a submenu.
    std::string entries() const
    {
        if (!m_menu)
            return "(no menu)";
        QStringList texts;
        for (const QAction *action : m_menu->actions()) {
            if (action->isSeparator())
                texts.append("-");
            else if (action->menu())
                texts.append("[" + action->menu()->title() + "]");
            else
                texts.append(action->text());
        }
        return texts.join('|').toStdString();
    }

    // Finds the first action whose text matches exactly, or gives null when there is none or no
    // menu is open. A submenu is found by its title. Use the result before closeMenu(), which lets
    // the menu delete itself.
    QAction *entry(const QString &text) const
    {
        const QList<QAction *> actions = m_menu ? m_menu->actions() : QList<QAction *>();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Track indexes include both ends, so {0, 1} covers two rows. Equal ticks make a caret line,
    // which the menus and the toggle treat differently from a time range.
    void select(double begin, double end, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange({begin, end}, 0);
        state->setVerticalSelection(tracks);
    }

    std::shared_ptr<BaseTrack> e;
    QPointer<QMenu> m_menu;
};

TEST_F(TrackContextMenuTest, CreateMenuOffersWhatTheTrackKindTakes)
{
    const std::string tail = "-|设置循环段|[网格与吸附]";
    const struct
    {
        const char *name;
        int track;
        // At 480 ticks a beat, 900 seconds are 864000 ticks. That tick itself still offers a new
        // pattern, while 1920 ticks (four beats) further the creating, pasting and importing
        // entries are gone.
        int tick;
        // Steers the Double entry: with rows 0 and 1 selected it is offered even though the click
        // is on row 2, and with nothing selected it is absent on a sing track too.
        QList<int> selectedTracks;
        std::string expected;
    } cases[] = {
        {"sing, free", 0, 2400, {}, "新建片段|粘贴|-|导入 MIDI|导入 UtaFormatix 数据格式|" + tail},
        {"sing, a sing track selected", 2, 0, {0, 1},
            "新建片段|粘贴|-|为此轨道创建Double|-|导入 MIDI|导入 UtaFormatix 数据格式|" + tail},
        {"audio, free", 1, 4800, {}, "粘贴|-|导入音频|" + tail},
        {"empty", 3, 960, {}, "粘贴|-|导入 MIDI|导入 UtaFormatix 数据格式|-|导入音频|" + tail},
        {"inside a pattern", 0, 960, {}, "设置循环段|[网格与吸附]"},
        // The bounds are strict: a pattern's edge is free.
        {"at a pattern's end", 0, 1920, {},
            "新建片段|粘贴|-|导入 MIDI|导入 UtaFormatix 数据格式|" + tail},
        {"at 900 seconds", 2, kTicksAt900Seconds, {},
            "新建片段|粘贴|-|导入 MIDI|导入 UtaFormatix 数据格式|" + tail},
        {"past 900 seconds", 2, kTicksAt900Seconds + 1920, {}, "设置循环段|[网格与吸附]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->setSelectedTrackIDs(c.selectedTracks);
        const auto event = releaseAt(c.track, c.tick);
        scene->showContextMenuForCreatePattern(event.get());
        EXPECT_EQ(entries(), c.expected);
        closeMenu();
        EXPECT_TRUE(m_menu.isNull()) << "the menu deletes itself once closed";
    }
}

TEST_F(TrackContextMenuTest, EntriesActAtTheCaretWhenTriggered)
{
    // A new pattern is four bars long: the project needs its meter.
    Project *project = Project::instance();
    const int beatsPerBar = project->beatsPerBar();
    project->setBeatsPerBar(4);
    const auto event = releaseAt(2, 2400);
    scene->showContextMenuForCreatePattern(event.get());
    // The caret moves between the click and the choice.
    TimelineGlobalState::instance()->setCaret(2, 7680);
    QAction *create = entry("新建片段");
    ASSERT_NE(create, nullptr);
    create->trigger();
    ASSERT_EQ(t->patternCount(), 1);
    // The click was at 2400 and the caret then moved to 7680. A pattern at 2400 would mean the
    // entry had fixed its place when the menu was built.
    EXPECT_EQ(t->getPatternAt(0)->pos(), 7680);
    project->setBeatsPerBar(beatsPerBar);
    closeMenu();

    // The imports ask for a file first; each entry asks once.
    QStringList asked;
    // Answers in place of the file dialog and notes each caption. It holds a reference to the
    // local list, so it has to be taken out again before the test returns.
    FileDialogs::setAnswerer([&asked](const FileDialogs::Request &request) {
        asked.append(request.caption);
        return QString();
    });
    const auto nonTrack = releaseAt(5, 0);
    scene->showContextMenuForNonTrackArea(nonTrack.get());
    for (QAction *action : m_menu->actions()) {
        if (!action->isSeparator() && !action->menu() && action->text().startsWith("导入"))
            action->trigger();
    }
    FileDialogs::setAnswerer({});
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(TrackContextMenuTest, NonTrackMenuOffersTheImports)
{
    const auto event = releaseAt(5, 0);
    scene->showContextMenuForNonTrackArea(event.get());
    // The same list as on the empty track's row, less the paste entry and its separator, since no
    // track lies under the point.
    EXPECT_EQ(
        entries(), "导入 MIDI|导入 UtaFormatix 数据格式|-|导入音频|-|设置循环段|[网格与吸附]");
}

TEST_F(TrackContextMenuTest, EditMenuFollowsTheItemsItIsGiven)
{
    // The rows select their tracks, so the sing track on row 0 offers its Double.
    const std::string shared = "复制|粘贴|克隆|剪切|分割|合并片段|删除|-|为此轨道创建Double|-|";
    const std::string tail = "设置循环段|[网格与吸附]";
    const struct
    {
        const char *name;
        std::pair<double, double> range;
        std::pair<int, int> tracks;
        // The range 0 to 2880 over rows 0 and 1 fully selects both s0 and a0, so two items rule
        // out renaming, and the audio one brings the AI submenu.
        std::string expected;
    } cases[] = {
        // One item given and one fully selected: it may be renamed.
        {"one sing pattern", {0, 1920}, {0, 0}, shared + "禁用片段|全选|-|重命名|-|" + tail},
        {"sing and audio", {0, 2880}, {0, 1}, "[AI 插件]|" + shared + "禁用片段|全选|-|" + tail},
        // A caret line inside s0: given, but not fully selected.
        {"caret line", {960, 960}, {0, 0}, shared + "禁用片段|全选|-|" + tail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.range.first, c.range.second, c.tracks);
        const auto event = releaseAt(c.tracks.first, int(c.range.first));
        // Passing true lets a caret line count as touching a pattern. With false the list for
        // {960, 960} would be empty, although s0 lies under the line.
        scene->showContextMenuForEditPattern(
            event.get(), scene->partiallySelectedPatternItems(true));
        EXPECT_EQ(entries(), c.expected);
        const QAction *toggle = entry("禁用片段");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::Key_0));
        EXPECT_TRUE(toggle->isEnabled());
        closeMenu();
    }
}

TEST_F(TrackContextMenuTest, ConversionEntryNeedsATimeRange)
{
    for (const bool line : {false, true}) {
        SCOPED_TRACE(line ? "caret line" : "time range");
        // Both selections hit a0 [960,2880): the range covers it exactly and the line at 1200 lies
        // inside it. The line still lists the conversion entry, but disabled.
        select(line ? 1200 : 960, line ? 1200 : 2880, {1, 1});
        const auto event = releaseAt(1, 1200);
        scene->showContextMenuForEditPattern(
            event.get(), scene->partiallySelectedPatternItems(true));
        QAction *ai = entry("AI 插件");
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(ai->menu(), nullptr);
        ASSERT_EQ(ai->menu()->actions().size(), 1);
        EXPECT_EQ(ai->menu()->actions().first()->text(), QStringLiteral("干声转换(Beta)"));
        EXPECT_EQ(ai->menu()->actions().first()->isEnabled(), !line);
        closeMenu();
    }
}

TEST_F(TrackContextMenuTest, ToggleTitleAndEffectFollowTheItemsState)
{
    const struct
    {
        const char *name;
        bool s0Enabled;
        bool s1Enabled;
        // One enabled item is enough for the disabling title. In the mixed case s0 stays at 0 and
        // s1 goes from 1 to 0, so nothing is switched back on.
        const char *title;
        std::string after;
    } cases[] = {
        {"all enabled", true, true, "禁用片段", "s0:0 s1:0"},
        {"mixed: only the enabled ones change", false, true, "禁用片段", "s0:0 s1:0"},
        {"all disabled", false, false, "启用片段", "s0:1 s1:1"},
    };
    const auto flags = [this] {
        return QStringLiteral("s0:%1 s1:%2")
            .arg(int(s0->isEnabled()))
            .arg(int(s1->isEnabled()))
            .toStdString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s0->setEnabled(c.s0Enabled);
        s1->setEnabled(c.s1Enabled);
        // Taken after the flags are set directly, so that undo is compared with the starting flags
        // of the case and not with the fixture's state.
        const QByteArray before = record();
        select(0, 5760, {0, 0});
        const auto event = releaseAt(0, 0);
        scene->showContextMenuForEditPattern(
            event.get(), scene->partiallySelectedPatternItems(true));
        QAction *toggle = entry(QString::fromUtf8(c.title));
        ASSERT_NE(toggle, nullptr);
        const int steps = RIRUndoStack::instance()->count();
        toggle->trigger();
        EXPECT_EQ(flags(), c.after);
        EXPECT_EQ(RIRUndoStack::instance()->count(), steps + 1);
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        closeMenu();
        // Undo leaves the step ready for redo. It is dropped here because the next case sets the
        // flags without going through the stack.
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(TrackContextMenuTest, ToggleOverPartOfPatternsCutsThemAtTheRangeInOneStep)
{
    const QByteArray before = record();
    // Through s0's second half and s1's first half.
    select(960, 4800, {0, 0});
    scene->disableSelectedPatternsOrEnable();
    QStringList enabled;
    // The span is measured from pos + clipPos, so the result does not depend on how a cut stores
    // its piece: pos 0 with clipPos 960 and pos 960 with clipPos 0 both read as 960.
    s->foreachPattern([&enabled](std::shared_ptr<BasePattern> p) {
        enabled.append(QStringLiteral("%1[%2,%3):%4")
                           .arg(p->rawName())
                           .arg(p->pos() + p->clipPos())
                           .arg(p->pos() + p->clipPos() + p->clipDur())
                           .arg(int(p->isEnabled())));
    });
    // The order of the pieces in the track is not under test. Sorting as text works because the
    // names come first, then 0 sorts before 960 and 3840 before 4800.
    enabled.sort();
    EXPECT_EQ(enabled.join(' ').toStdString(),
        "s0[0,960):1 s0[960,1920):0 s1[3840,4800):0 s1[4800,5760):1");
    // Two cuts and two disabled pieces, yet one entry on the stack, so a single undo joins and
    // enables the patterns again.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(TrackContextMenuTest, ToggleOnACaretLineActsOnThePatternUnderIt)
{
    // A line at 960 gives no range to cut at, so s0 is disabled whole and keeps its span.
    select(960, 960, {0, 0});
    scene->disableSelectedPatternsOrEnable();
    EXPECT_FALSE(s0->isEnabled());
    EXPECT_TRUE(s1->isEnabled());
    EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");

    // Nothing under the line: nothing to undo.
    RIRUndoStack::instance()->clear();
    // 2400 falls in the gap between s0's end at 1920 and s1's start at 3840. The stack was emptied
    // first, as the toggle above had left a step on it.
    select(2400, 2400, {0, 0});
    scene->disableSelectedPatternsOrEnable();
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(TrackContextMenuTest, SharedActionsCarryTheirKeysAndActOnPatterns)
{
    const struct
    {
        SystemMenuAction::ActionType type;
        const char *title;
        // Compared as a whole list, so an extra key or another order fails as well.
        QList<QKeySequence> keys;
    } cases[] = {
        {SystemMenuAction::Clone, "克隆", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {SystemMenuAction::Split, "分割", {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {SystemMenuAction::Merge, "合并片段", {QKeySequence(Qt::CTRL | Qt::Key_J)}},
        {SystemMenuAction::ApplyLoopRange, "设置循环段", {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {SystemMenuAction::Delete, "删除",
            {QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)}},
    };
    QObject owner;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QAction *action = SystemMenuCenter::instance()->createAction(c.type, &owner);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(action->shortcuts(), c.keys);
    }

    // With the focus on patterns the actions reach the scene through the state's requests.
    ActionFocus::instance()->grabFocus(ActionFocus::Pattern);
    select(0, 1920, {0, 0});
    SystemMenuCenter::instance()->createAction(SystemMenuAction::Copy, &owner)->trigger();
    ASSERT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Pattern);
    EXPECT_EQ(QOVClipboard::instance()->getPatterns().patterns.size(), 1);
    SystemMenuCenter::instance()->createAction(SystemMenuAction::Delete, &owner)->trigger();
    EXPECT_EQ(patternNames(s), "s1");

    // Merge needs a time range over patterns; select all, not with nothing to focus.
    const auto enabled = [&owner](SystemMenuAction::ActionType type) {
        // Makes a fresh action for each question, so the answer reflects the focus and selection
        // at that moment.
        return SystemMenuCenter::instance()->createAction(type, &owner)->isEnabled();
    };
    select(3840, 5760, {0, 0});
    EXPECT_TRUE(enabled(SystemMenuAction::Merge));
    select(4000, 4000, {0, 0});
    EXPECT_FALSE(enabled(SystemMenuAction::Merge));
    // The range set next is the one that allowed merging before, but with the focus on notes it no
    // longer does: focus and range must both fit.
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    select(3840, 5760, {0, 0});
    EXPECT_FALSE(enabled(SystemMenuAction::Merge));
    ActionFocus::instance()->grabFocus(ActionFocus::None);
    EXPECT_FALSE(enabled(SystemMenuAction::SelectAll));
    ActionFocus::instance()->grabFocus(ActionFocus::TempoLabel);
    EXPECT_FALSE(enabled(SystemMenuAction::ApplyLoopRange));
}

TEST_F(TrackContextMenuTest, PatternRequestsWaitForARunningDrag)
{
    // The drag's source item: any living pattern item.
    scene->setCurrPatternDragActionSource(item(s1));
    // The range covers s0, so copy and delete would have something to act on if the drag did not
    // hold them back.
    select(0, 1920, {0, 0});
    emit state->selectAllPatternAsked();
    emit state->copySelectedPatternAsked();
    emit state->deleteSelectedPatternAsked();
    emit state->splitPatternAsked();
    EXPECT_TRUE(scene->selectedPatternItems().isEmpty());
    EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Empty);
    EXPECT_EQ(patternNames(s), "s0 s1");
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    // Track requests still run.
    state->setSelectedTrackIDs({0});
    emit state->copySelectedTrackAsked();
    EXPECT_EQ(QOVClipboard::instance()->type(), QOVClipboard::Track);

    // Ending the drag lifts the refusal at once: the same request now selects s0, s1 and a0.
    scene->resetCurrPatternDragActionSource();
    emit state->selectAllPatternAsked();
    EXPECT_EQ(scene->selectedPatternItems().size(), 3);
    QSignalSpy selectionChanged(state.get(), &TrackViewState::patternSelectionChanged);
    select(960, 960, {0, 0});
    emit state->splitPatternAsked();
    // The new piece is appended to the track.
    EXPECT_EQ(spans(s), "s0[0,960) s1[3840,5760) s0[960,1920)");
    EXPECT_GE(selectionChanged.count(), 1);
}

} // namespace
} // namespace arrangement_test
