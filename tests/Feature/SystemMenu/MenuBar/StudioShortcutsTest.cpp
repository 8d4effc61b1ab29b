// The menu bar's commands answer their keys from anywhere in the studio window, and nothing
// else in the window holds a second copy of them (an ambiguous key fires nothing). A focused
// text field keeps its own editing keys. The studio lives for its process: the checks run
// alone in a child.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include <functional>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Project.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/RIRAssembler.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/Export/Midi/ExportMidiManager.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "support/QtWaiters.h"

using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

// Borrowed pointers into the one studio of the process; nothing here deletes them. A value with
// null members stands for a studio that did not come up, so the tests assert on the members they
// need first.
struct Studio
{
    MainStudioWidget *window = nullptr;
    QMenuBar *bar = nullptr;
    TrackViewState *tracks = nullptr;
};

Studio showStudio()
{
    Studio studio;
    studio.window = buildStudio();
    if (!studio.window)
        return studio;
    // Both tests go on to select track 0, so the project has to be in place before this function
    // returns.
    RIRProjectIO::instance()->initNewProject();
    studio.window->show();
    studio.window->activateWindow();
    // Qt fires window shortcuts only in the active window. If activation fails the result is all
    // null, even though the window was built.
    if (!QTest::qWaitForWindowActive(studio.window))
        return {};
    // Found by type anywhere below the window; without an area the bar stays null instead of being
    // dereferenced.
    auto *area = studio.window->findChild<MainMenuBarArea *>();
    studio.bar = area ? area->menuBar() : nullptr;
    studio.tracks = TrackViewState::aliveObjectIfAny();
    return studio;
}

// Looks in one named menu only, because the same text can stand in several places, as 全局视野 does.
// Sub-menus are not searched. The result is null when the menu or the entry is missing.
QAction *menuAction(const QMenuBar *bar, const QString &menuTitle, const QString &text)
{
    for (QAction *top : bar->actions()) {
        if (!top->menu() || top->menu()->title() != menuTitle)
            continue;
        for (QAction *action : top->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

// Brings the studio back to the front after a command opened a window of its own.
bool reactivate(QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Qt lists menus among the top-level widgets too; they are skipped, so only visible
        // windows and dialogs are closed. Left open, one of them could hold the activation that
        // the next key press needs.
        if (top != window && top->isVisible() && top->isWindow() && !qobject_cast<QMenu *>(top))
            top->close();
    }
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Does nothing to the project; pushing, undoing or redoing it only moves the index of the undo
// stack, and that index is what the undo and redo cases read.
class StepCommand : public QUndoCommand
{
public:
    StepCommand()
        : QUndoCommand(QStringLiteral("step"))
    { }
    void undo() override { }
    void redo() override { }
};

} // namespace

TEST(StudioShortcutsTest, EveryCommandKeyReachesTheMenuBarFromAnywhereInTheWindow)
{
    // The DISABLED_ prefix keeps an ordinary run from executing that body in this process; here it
    // is named explicitly for the child.
    runAlone("StudioShortcutsChild.DISABLED_CommandKeys");
}

// All cases share one studio and run in table order. The redo case depends on this: it reapplies
// the step that the undo case has just taken back.
TEST(StudioShortcutsChild, DISABLED_CommandKeys)
{
    const Studio studio = showStudio();
    ASSERT_NE(studio.bar, nullptr);
    ASSERT_NE(studio.tracks, nullptr);
    Project *project = Project::instance();
    ASSERT_GE(project->trackCount(), 1);
    // A selected track gives copy, cut, clone and delete something to act on, and the clipboard
    // entry below does the same for paste.
    studio.tracks->setSelectedTracks({project->getTrackAt(0)});
    QOVClipboard::instance()->setTrack({std::make_shared<EmptyTrackInfo>()});
    // Save asks where; cancelled here.
    QStringList saveCaptions;
    RIRProjectIO::instance()->setSaveLocationChooser(
        [&](QWidget *, const QString &caption, const QString &, const QString &) {
            saveCaptions.append(caption);
            return QString();
        });
    PatternEditToolbar *pianoBar = studio.window->assembler()->patternToolbarModel()->pianoToolBar();
    ASSERT_NE(pianoBar, nullptr);
    // The key goes to a widget nested in the window, not to the menu bar, so an effect shows that
    // the shortcut was found from there.
    QWidget *deepInside = studio.window->assembler()->trackView();
    ASSERT_NE(deepInside, nullptr);

    // Rules that need a fuller fixture (a note under the caret, two joinable patterns,
    // selected notes in an edited pattern) are forced on: the key must still find its action.
    const auto forced = [&](const char *menu, const char *text) {
        // Works in stages: the table row holds this lambda, the loop calls it just before the key
        // press, and the function it returns is polled afterwards. The two texts are captured by
        // value because they are parameters of the outer call, which has returned by then.
        return [&, menu, text]() -> std::function<bool()> {
            QAction *action = menuAction(studio.bar, QString::fromUtf8(menu), QString::fromUtf8(text));
            if (!action)
                return [] { return false; };
            // Enabling happens while arming, after the loop has set the focus; done earlier, a
            // rule that reacts to the focus could switch the action off again.
            action->setEnabled(true);
            // std::function needs a copyable target and a QSignalSpy cannot be copied, so the spy
            // is held by a shared pointer that also keeps it alive for the check.
            auto spy = std::make_shared<QSignalSpy>(action, &QAction::triggered);
            // Exactly one: a key press that triggers the action twice fails as surely as one that
            // never reaches it.
            return [spy] { return spy->count() == 1; };
        };
    };
    const auto emits = [&](auto signal) {
        return [&, signal]() -> std::function<bool()> {
            // Each case gets a new spy that starts at zero. Delete and backspace listen for the
            // same signal and would otherwise count each other's request.
            auto spy = std::make_shared<QSignalSpy>(studio.tracks, signal);
            return [spy] { return spy->count() == 1; };
        };
    };
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Prepares the case and gives the check of its effect.
        std::function<std::function<bool()>()> arm;
    } cases[] = {
        {"copy", Qt::Key_C, Qt::ControlModifier, emits(&TrackViewState::copySelectedTrackAsked)},
        {"paste", Qt::Key_V, Qt::ControlModifier, emits(&TrackViewState::pasteSelectedTrackAsked)},
        {"cut", Qt::Key_X, Qt::ControlModifier, emits(&TrackViewState::cutSelectedTrackAsked)},
        {"clone", Qt::Key_D, Qt::ControlModifier, emits(&TrackViewState::cloneSelectedTrackAsked)},
        {"delete", Qt::Key_Delete, Qt::NoModifier,
            emits(&TrackViewState::deleteSelectedTrackAsked)},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier,
            emits(&TrackViewState::deleteSelectedTrackAsked)},
        {"select all", Qt::Key_A, Qt::ControlModifier,
            emits(&TrackViewState::selectedAllTrackAsked)},
        {"loop range", Qt::Key_L, Qt::ControlModifier, emits(&TrackViewState::applyLoopRangeAsked)},
        {"split", Qt::Key_E, Qt::ControlModifier, forced("编辑", "分割")},
        {"merge", Qt::Key_J, Qt::ControlModifier, forced("编辑", "合并片段")},
        {"quantify", Qt::Key_U, Qt::ControlModifier, forced("编辑", "量化音符")},
        {"undo", Qt::Key_Z, Qt::ControlModifier,
            [] {
                // The stack takes ownership of the command. Pushing already moves the index, so it
                // is read afterwards: from an empty stack the push gives 1, before is 1, and the
                // undo must bring it to 0.
                RIRUndoStack::instance()->push(new StepCommand);
                const int before = RIRUndoStack::instance()->index();
                return std::function<bool()>(
                    [before] { return RIRUndoStack::instance()->index() == before - 1; });
            }},
        {"redo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
            [] {
                // Nothing is pushed here, since a push would drop the undone step. With the index
                // at 0 after the undo case, redo must bring it back to 1.
                const int before = RIRUndoStack::instance()->index();
                return std::function<bool()>(
                    [before] { return RIRUndoStack::instance()->index() == before + 1; });
            }},
        {"fold the editor", Qt::Key_Backtab, Qt::ShiftModifier,
            [pianoBar] {
                // Qt reports Shift+Tab as Key_Backtab, hence the key of this row. The starting
                // state is read rather than assumed, so either direction of the fold counts.
                const bool before = pianoBar->pianoVisible();
                return std::function<bool()>(
                    [pianoBar, before] { return pianoBar->pianoVisible() != before; });
            }},
        {"save", Qt::Key_S, Qt::ControlModifier,
            [&] {
                // Captions of an earlier case are dropped; one new caption means that the chooser
                // was asked once for this key.
                saveCaptions.clear();
                return std::function<bool()>([&] { return saveCaptions.size() == 1; });
            }},
        {"save as", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
            [&] {
                saveCaptions.clear();
                return std::function<bool()>([&] { return saveCaptions.size() == 1; });
            }},
        // The edited project is asked about first; 取消 keeps it.
        {"new project", Qt::Key_N, Qt::ControlModifier,
            [] {
                // The answer is arranged before the key press, so it is ready when the question
                // appears; the shared flag turns true once it has been given.
                const std::shared_ptr<bool> answered = studiowindowtest::answerCloseQuestion(0);
                return std::function<bool()>([answered] { return *answered; });
            }},
        {"export audio", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier,
            [] {
                return std::function<bool()>([] {
                    ExportAudioManager *manager = ExportAudioManager::instance();
                    // Either dialog shows that the command arrived, whichever stage of the export
                    // is on screen.
                    return manager->configDialog() || manager->synthesisDialog();
                });
            }},
        {"export notes", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier,
            [] {
                return std::function<bool()>(
                    [] { return ExportMidiManager::instance()->configDialog() != nullptr; });
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A previous case may have left a dialog in front. An assertion, because without an active
        // window the remaining keys would fail for the wrong reason.
        ASSERT_TRUE(reactivate(studio.window));
        // Two kinds of focus are needed: ActionFocus decides which commands are enabled and whom
        // they address, while the widget focus set next is the ordinary keyboard focus of Qt.
        ActionFocus::instance()->grabFocus(ActionFocus::Track);
        deepInside->setFocus();
        // Armed after the focus changes and before the key, so that recorded values and spies
        // cover the key press alone.
        const std::function<bool()> reached = c.arm();
        QTest::keyClick(deepInside, Qt::Key(c.key), c.modifiers);
        EXPECT_TRUE(qovtest::waitUntil(reached, 3000));
    }
    // The chooser refers to saveCaptions, a local of this test, so it is taken out before that
    // list goes away.
    RIRProjectIO::instance()->setSaveLocationChooser({});
}

TEST(StudioShortcutsTest, AFocusedTextFieldKeepsItsEditingKeys)
{
    runAlone("StudioShortcutsChild.DISABLED_TextField");
}

TEST(StudioShortcutsChild, DISABLED_TextField)
{
    const Studio studio = showStudio();
    ASSERT_NE(studio.tracks, nullptr);
    // With a track selected and the focus on Track, the menu commands could act. The zero at the
    // end therefore means that the field kept the keys, not that the commands were disabled.
    studio.tracks->setSelectedTracks({Project::instance()->getTrackAt(0)});
    ActionFocus::instance()->grabFocus(ActionFocus::Track);
    // The window is the parent and deletes the field.
    auto *field = new QLineEdit(QStringLiteral("歌词"), studio.window);
    field->show();
    field->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([field] { return field->hasFocus(); }));
    QSignalSpy copies(studio.tracks, &TrackViewState::copySelectedTrackAsked);
    QSignalSpy deletes(studio.tracks, &TrackViewState::deleteSelectedTrackAsked);
    QSignalSpy selects(studio.tracks, &TrackViewState::selectedAllTrackAsked);

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("歌词"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    // Moving the cursor also drops the selection left by Ctrl+A; otherwise Backspace would remove
    // both characters. From position 2 it takes only 词 and leaves 歌.
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("歌"));
    // Delete removes what follows the cursor, so it has to stand before the last remaining
    // character.
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QString());
    // The deletes spy covers both Backspace and Delete, because the two keys lead to the same
    // request.
    EXPECT_EQ(copies.count() + deletes.count() + selects.count(), 0);
}
