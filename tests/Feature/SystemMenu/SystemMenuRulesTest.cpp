// The command rules that follow the editors (paste, split, merge, lyrics, quantize), the
// editor-fold check mark, and the ways a project is opened from the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Project/ProjectInfo.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "support/LogCapture.h"

namespace {

using namespace SystemMenuAction;

// One change of an input, then what the command under test must show.
struct Step
{
    const char *what;
    std::function<void()> change;
    bool enabled;
};

// A page that counts how often the navigator brings it up.
class CountingPage : public NavigatorWidget
{
public:
    void chainedBringUp() override
    {
        ++raised;
        NavigatorWidget::chainedBringUp();
    }

    int raised = 0;
};

// The arrangement of the fixture and a piano roll showing its pattern s0 (one note over
// ticks 0-480 of 1920).
class SystemMenuRulesTest : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        center = SystemMenuCenter::instance();
        ASSERT_NE(center, nullptr);
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        QOVClipboard::instance()->clear();
        piano = std::make_unique<SingPatternEditState>();
        pianoView = std::make_unique<SingPatternEditView>(piano.get());
        piano->setCurrPattern(s, s0);
        ASSERT_NE(noteItem(), nullptr);
    }

    void TearDown() override
    {
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        QOVClipboard::instance()->clear();
        FileDialogs::setAnswerer({});
        pianoView.reset();
        piano.reset();
        ArrangementFixture::TearDown();
    }

    QAction *make(ActionType type) { return center->createAction(type, &owner); }

    static void focus(ActionFocus::Focusable to) { ActionFocus::instance()->grabFocus(to); }

    SingNoteGraphicsObject *noteItem() const
    {
        return piano->scene()->getNoteItemFor(s0->getNoteAt(0));
    }

    // The caret as a click in the piano roll puts it: a line selection at the tick.
    void clickPianoAt(int sceneTick)
    {
        piano->askCaretChange(piano->currTrackIndex(), sceneTick, true);
    }

    // The caret moved elsewhere (the ruler, playback) with the piano roll's selection kept.
    void moveCaretTo(int sceneTick)
    {
        TimelineGlobalState::instance()->setCaret(
            piano->currTrackIndex(), int(piano->scene()->sceneTickToGlobal(sceneTick)));
    }

    static void run(QAction *action, const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            EXPECT_EQ(action->isEnabled(), step.enabled);
        }
    }

    SystemMenuCenter *center = nullptr;
    std::unique_ptr<SingPatternEditState> piano;
    std::unique_ptr<SingPatternEditView> pianoView;
    QObject owner;
};

TEST_F(SystemMenuRulesTest, PasteNeedsTheClipboardKindAndItsTarget)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    focus(ActionFocus::Track);
    QAction *paste = make(Paste);
    EXPECT_FALSE(paste->isEnabled());
    run(paste,
        {
            {"tracks copied", [clipboard] { clipboard->setTrack({}); }, true},
            {"patterns area", [] { focus(ActionFocus::Pattern); }, false},
            // Patterns land on the selected track: none is selected.
            {"patterns copied", [clipboard] { clipboard->setPatterns({}); }, false},
            {"a track selected", [this] { state->setSelectedTrackIDs({2}); }, true},
            {"no track selected", [this] { state->clearSelectedTracks(); }, false},
            {"tracks area, patterns copied", [] { focus(ActionFocus::Track); }, false},
            {"notes copied, caret past the pattern",
                [this, clipboard] {
                    clipboard->setNotes({});
                    moveCaretTo(5000);
                    focus(ActionFocus::Note);
                },
                false},
            {"caret into the pattern", [this] { moveCaretTo(960); }, true},
            {"parameters area", [] { focus(ActionFocus::Params); }, true},
            {"caret out again", [this] { moveCaretTo(5000); }, false},
            {"caret back", [this] { moveCaretTo(100); }, true},
            {"clipboard emptied", [clipboard] { clipboard->clear(); }, false},
            {"notes again, breath lane",
                [clipboard] {
                    clipboard->setNotes({});
                    focus(ActionFocus::Breath);
                },
                false},
        });
}

TEST_F(SystemMenuRulesTest, SplitNeedsAPatternCutByTheSelectionOrANoteUnderTheCaret)
{
    focus(ActionFocus::Pattern);
    QAction *split = make(Split);
    EXPECT_FALSE(split->isEnabled());
    run(split,
        {
            {"range over half of s0",
                [this] {
                    state->setVerticalSelection({0, 0});
                    state->setHorizontalSelectionRange(960.0, 2880.0);
                },
                true},
            // Wholly inside the selection: nothing to cut.
            {"range over all of s0 and s1",
                [this] { state->setHorizontalSelectionRange(0.0, 5760.0); }, false},
            {"caret line inside s0", [this] { state->setHorizontalSelectionRange(960.0, 960.0); },
                true},
            {"tracks area", [] { focus(ActionFocus::Track); }, false},
            {"piano roll, caret after the note",
                [this] {
                    clickPianoAt(960);
                    focus(ActionFocus::Note);
                },
                false},
            {"caret into the note", [this] { clickPianoAt(240); }, true},
            // Not a caret any more: the range is what the user holds.
            {"a range over the note",
                [this] { piano->setHorizontalSelectionRange(100.0, 400.0, 0.0); }, false},
            {"a line in the note again",
                [this] { piano->setHorizontalSelectionRange(240.0, 240.0, 0.0); }, true},
            {"caret moved off the note", [this] { moveCaretTo(960); }, false},
            {"caret moved onto the note", [this] { moveCaretTo(300); }, true},
            {"parameters area", [] { focus(ActionFocus::Params); }, false},
        });
}

TEST_F(SystemMenuRulesTest, MergeLyricsAndQuantizeFollowTheirInputs)
{
    const struct
    {
        ActionType type;
        ActionFocus::Focusable madeWith;
        QList<Step> steps;
    } cases[] = {
        {Merge, ActionFocus::Pattern,
            {
                {"a range over two patterns",
                    [this] {
                        state->setVerticalSelection({0, 1});
                        state->setHorizontalSelectionRange(0.0, 5760.0);
                    },
                    true},
                {"a caret line", [this] { state->setHorizontalSelectionRange(960.0, 960.0); },
                    false},
                {"a range again", [this] { state->setHorizontalSelectionRange(0.0, 1920.0); },
                    true},
                {"tracks area", [] { focus(ActionFocus::Track); }, false},
            }},
        {EditWord, ActionFocus::Note,
            {
                {"a note selected", [this] { noteItem()->setSelected(true); }, true},
                {"patterns area", [] { focus(ActionFocus::Pattern); }, false},
                {"notes area", [] { focus(ActionFocus::Note); }, true},
                {"the note deselected", [this] { noteItem()->setSelected(false); }, false},
            }},
        // Wherever the focus is: the command names what it acts on.
        {QuantifyNotes, ActionFocus::None,
            {
                {"a note selected", [this] { noteItem()->setSelected(true); }, true},
                {"the note deselected", [this] { noteItem()->setSelected(false); }, false},
                {"selected again", [this] { noteItem()->setSelected(true); }, true},
                {"no pattern shown", [this] { piano->setCurrPattern(nullptr, nullptr); }, false},
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(SystemMenuCenter::caption(c.type).toStdString());
        piano->setCurrPattern(s, s0);
        noteItem()->setSelected(false);
        state->clearSelection();
        focus(c.madeWith);
        QAction *action = make(c.type);
        EXPECT_FALSE(action->isEnabled());
        run(action, c.steps);
    }
}

TEST_F(SystemMenuRulesTest, RulesWithoutTheirEditorDisableQuietly)
{
    const QList<ActionType> types {Copy, Paste, Split, Merge, EditWord, QuantifyNotes, Delete};
    QOVClipboard::instance()->setNotes({});
    focus(ActionFocus::Note);
    clickPianoAt(240);
    noteItem()->setSelected(true);
    QList<QAction *> early;
    for (ActionType type : types)
        early << make(type);
    ASSERT_TRUE(early[1]->isEnabled());

    LogCapture log;
    pianoView.reset();
    piano.reset();
    view.reset();
    state.reset();
    for (const auto area :
        {ActionFocus::Pattern, ActionFocus::Track, ActionFocus::Note, ActionFocus::Params}) {
        SCOPED_TRACE(int(area));
        focus(area);
        for (QAction *action : early)
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        for (ActionType type : types)
            EXPECT_FALSE(make(type)->isEnabled()) << SystemMenuCenter::caption(type).toStdString();
    }
    EXPECT_FALSE(log.contains(QStringLiteral("A_ASSERT")))
        << log.messages().join('\n').toStdString();

    // A command given without its editor (a shortcut racing the close) is worth the line.
    focus(ActionFocus::Note);
    SystemMenuCenter::trigger(Split);
    EXPECT_TRUE(log.contains(QStringLiteral("\"pianoState()\"")));
    focus(ActionFocus::Pattern);
    SystemMenuCenter::trigger(Split);
    EXPECT_TRUE(log.contains(QStringLiteral("\"trackState()\"")));
}

TEST_F(SystemMenuRulesTest, ExpandPianoShowsWhetherTheEditorIsUnfolded)
{
    PatternEditToolbar *before = center->pianoToolBar();
    {
        center->registerPatternEditToolbar(nullptr);
        LogCapture log;
        QAction *orphan = make(ExpandPiano);
        EXPECT_TRUE(orphan->isCheckable());
        EXPECT_TRUE(log.contains(QStringLiteral("\"pianoToolBar()\"")));
    }

    PatternEditToolbar toolbar;
    center->registerPatternEditToolbar(&toolbar);
    QAction *expand = make(ExpandPiano);
    EXPECT_TRUE(expand->isCheckable());
    EXPECT_EQ(expand->isChecked(), toolbar.pianoVisible());
    toolbar.collapsePiano();
    EXPECT_FALSE(expand->isChecked());
    toolbar.expandPiano();
    EXPECT_TRUE(expand->isChecked());

    const struct
    {
        const char *name;
        bool unfolded;
        bool shown; // the check mark before the trigger
        bool unfoldedAfter;
    } cases[] = {
        {"fold", true, true, false},
        {"unfold", false, false, true},
        // The check mark had fallen behind: the editor is already where the click asks.
        {"unfold while unfolded", true, false, true},
        {"fold while folded", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.unfolded ? toolbar.expandPiano() : toolbar.collapsePiano();
        expand->setChecked(c.shown);
        expand->trigger();
        EXPECT_EQ(toolbar.pianoVisible(), c.unfoldedAfter);
        EXPECT_EQ(expand->isChecked(), c.unfoldedAfter);
    }
    center->registerPatternEditToolbar(before);
}

// Opening projects from the menus, on a page the navigator can bring up.
class OpenFromMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        io = RIRProjectIO::instance();
        ASSERT_NE(io, nullptr);
        records = RecentProjectRecordManager::instance();
        recentBefore = records->recentProjects();
        projectBefore = Project::instance()->getProjectInfo();
        RIRUndoStack::instance()->clear();
        page.show();
        QCoreApplication::processEvents();
        page.raised = 0;
        // A project folder (it holds "autosave"), so the session takes the file's path.
        const QString project = folder.filePath(QStringLiteral("Song"));
        ASSERT_TRUE(QDir().mkpath(QDir(project).filePath(RIRProjectIO::kAutosaveFolder)));
        song = QDir(project).filePath(QStringLiteral("Song.qovp"));
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        ASSERT_TRUE(ProjectFileIO::saveProject(defaultProjectInfo(), song, &error));
    }

    void TearDown() override
    {
        FileDialogs::setAnswerer({});
        io->stopAutoSaveTimer();
        RIRUndoStack::instance()->clear();
        Project::changeProject(projectBefore);
        records->setRecentProjects(recentBefore);
        page.close();
    }

    QAction *make(ActionType type)
    {
        return SystemMenuCenter::instance()->createAction(type, &owner);
    }

    QTemporaryDir folder;
    RIRProjectIO *io = nullptr;
    RecentProjectRecordManager *records = nullptr;
    QList<RecentProjectRecord> recentBefore;
    ProjectInfo projectBefore;
    CountingPage page;
    QString song;
    QObject owner;
};

TEST_F(OpenFromMenuTest, TheDialogRaisesTheTopWindowOnceAndLoadsOnlyAChosenFile)
{
    const struct
    {
        const char *name;
        bool choose;
    } cases[] = {{"cancelled", false}, {"chosen", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        page.raised = 0;
        io->setProjectPathForTesting(QString());
        FileDialogs::setAnswerer(
            [&](const FileDialogs::Request &) { return c.choose ? song : QString(); });
        QSignalSpy loaded(io, &RIRProjectIO::projectLoaded);
        int raisedAtLoad = -1;
        const QMetaObject::Connection watch = QObject::connect(
            io, &RIRProjectIO::projectLoaded, [&] { raisedAtLoad = page.raised; });
        make(OpenProject)->trigger();
        QObject::disconnect(watch);
        EXPECT_EQ(page.raised, 1);
        EXPECT_EQ(loaded.count(), c.choose ? 1 : 0);
        if (c.choose) {
            EXPECT_EQ(raisedAtLoad, 1);
            EXPECT_EQ(QFileInfo(io->projectPath()), QFileInfo(song));
        } else {
            EXPECT_TRUE(io->projectPath().isEmpty());
        }
    }
}

TEST_F(OpenFromMenuTest, ARecentItemLoadsItsPath)
{
    io->setProjectPathForTesting(QString());
    records->setRecentProjects({RecentProjectRecord(song)});
    std::unique_ptr<CommonMenu> menu(
        SystemMenuCenter::instance()->createMenu(RecentProject, nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    QSignalSpy loaded(io, &RIRProjectIO::projectLoaded);
    menu->actions()[0]->trigger();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(QFileInfo(io->projectPath()), QFileInfo(song));
    // The load put the project on the list, which refilled the menu.
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(QFileInfo(menu->actions()[0]->property("path").toString()), QFileInfo(song));
}

} // namespace
