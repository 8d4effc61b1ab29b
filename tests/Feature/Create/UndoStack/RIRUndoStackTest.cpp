/*
 * Checks how pushed commands merge into one undo step, and what the stack adds to QUndoStack: a
 * warning, logging, vetoes and an extra-dirty flag. The commands append a line to a QStringList
 * when they run, so the tests read the order of undo and redo from that list, while count() and
 * index() tell how many steps exist and where the stack stands. The tables build a new stack for
 * each case, so no case depends on the one before. The list is shared by pointer and must live as
 * long as a command may still run.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "Feature/Create/UndoStack/MergeableUndoCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"

namespace {

// Writes "redo X" / "undo X" into a shared log through its functions only, as a subclass
// must: the command itself may be gone when they run.
class LogCommand : public MergeableUndoCommand
{
public:
    // The base takes the undo function first and the redo function second; swapping them would
    // reverse what the log reports. The default id of 7 gives two commands equal ids, which Qt
    // requires before it tries a merge.
    LogCommand(QStringList *log, const QString &name, bool key = false, int mergeId = 7)
        : MergeableUndoCommand([log, name] { log->append(QStringLiteral("undo ") + name); },
            [log, name] { log->append(QStringLiteral("redo ") + name); }, key)
        , m_mergeId(mergeId)
    {
        setText(name);
    }

    int id() const override { return m_mergeId; }

private:
    int m_mergeId;
};

// Has no merge support: the inherited mergeWith() refuses, and with the default id of -1 Qt does
// not even ask. Passing 7 gives it the same id as a LogCommand. A non-null parent takes ownership
// of it as a child.
class PlainCommand : public QUndoCommand
{
public:
    PlainCommand(QStringList *log, int mergeId = -1, QUndoCommand *parent = nullptr)
        : QUndoCommand(parent)
        , m_log(log)
        , m_mergeId(mergeId)
    { }
    // The base redo() would run the children. It is not called here, so a parent of this class
    // logs one line and leaves its children alone.
    void redo() override { m_log->append(QStringLiteral("redo plain")); }
    void undo() override { m_log->append(QStringLiteral("undo plain")); }
    int id() const override { return m_mergeId; }

private:
    QStringList *m_log;
    int m_mergeId;
};

} // namespace

// ---- merging -------------------------------------------------------------------------------

TEST(MergeableUndoCommandTest, WhenAPushJoinsTheTopStep)
{
    struct Case
    {
        const char *name;
        // Gets the stack and log of the current case. The lambdas capture nothing, and a command
        // belongs to the stack once it is pushed.
        std::function<void(RIRUndoStack &, QStringList *)> pushes;
        int expectedCount;
    };
    const QList<Case> cases {
        {"non-key joins non-key",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.push(new LogCommand(log, "b"));
            },
            1},
        {"non-key joins key",
            [](RIRUndoStack &s, QStringList *log) {
                // The key flag matters for the command being pushed, not for the one on top: a key
                // step still takes in the non-key command after it.
                s.push(new LogCommand(log, "a", true));
                s.push(new LogCommand(log, "b"));
            },
            1},
        {"key starts a step",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.push(new LogCommand(log, "b", true));
            },
            2},
        {"other id",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a", false, 7));
                // With ids 7 and 8 Qt never calls mergeWith(), although both commands are
                // mergeable and neither is a key.
                s.push(new LogCommand(log, "b", false, 8));
            },
            2},
        {"same id, not mergeable",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                // Equal ids get as far as mergeWith() on the top command, which then has to refuse
                // a command of another class. An id match alone must not lead to a merge.
                s.push(new PlainCommand(log, 7));
            },
            2},
        {"a save starts a step",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                // The clean index becomes 1, equal to the current index, and Qt does not merge
                // into that step. Otherwise the saved state could no longer be reached by undo.
                s.setClean();
                s.push(new LogCommand(log, "b"));
            },
            2},
        {"an undone step takes nothing",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.undo();
                // The count of 1 is not a merge here. The index is 0, so there is no step below to
                // join, and the push deletes the undone "a" before "b" takes its place.
                s.push(new LogCommand(log, "b"));
            },
            1},
        {"inside a macro the last child absorbs",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.beginMacro("m");
                s.push(new LogCommand(log, "b"));
                // Inside an open macro the merge candidate is the macro's last child, so "c" goes
                // into "b" and "a" is not considered.
                s.push(new LogCommand(log, "c"));
                s.endMacro();
                // The macro is step 1, after "a" at step 0. One child proves the merge, since the
                // outer count would be 2 with or without it.
                EXPECT_EQ(s.command(1)->childCount(), 1);
            },
            2},
    };
    for (const Case &c : cases) {
        RIRUndoStack stack;
        QStringList log;
        c.pushes(stack, &log);
        EXPECT_EQ(stack.count(), c.expectedCount) << c.name;
    }
}

TEST(MergeableUndoCommandTest, AStepUndoesInReversePushOrder)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new LogCommand(&log, "key", true));
    stack.push(new LogCommand(&log, "a"));
    stack.push(new LogCommand(&log, "b"));
    stack.push(new LogCommand(&log, "c"));
    ASSERT_EQ(stack.count(), 1);
    // A push runs redo() before it tries to merge, so each command has logged once by now, in push
    // order, and merging has run none of them again.
    EXPECT_EQ(log, QStringList({"redo key", "redo a", "redo b", "redo c"}));

    log.clear();
    stack.undo();
    EXPECT_EQ(log, QStringList({"undo c", "undo b", "undo a", "undo key"}));
    log.clear();
    stack.redo();
    EXPECT_EQ(log, QStringList({"redo key", "redo a", "redo b", "redo c"}));
}

// Merges by hand, without a stack, so that a command which has already absorbed another is
// absorbed itself. The stack tests add one single command at a time and do not reach this nesting.
TEST(MergeableUndoCommandTest, AnAbsorbedStepKeepsItsOwnOrderInside)
{
    QStringList log;
    LogCommand first(&log, "a", true);
    LogCommand second(&log, "b");
    auto third = std::make_unique<LogCommand>(&log, "c");
    // "b" now holds b and c. When "a" takes it in below, the pair has to move as a block: a, b, c
    // on redo and c, b, a on undo.
    ASSERT_TRUE(second.mergeWith(third.get()));
    third.reset(); // what merged must outlive the command that made it
    ASSERT_TRUE(first.mergeWith(&second));
    EXPECT_FALSE(second.mergeWith(&first)); // a key command is never absorbed

    first.redo();
    first.undo();
    EXPECT_EQ(log, QStringList({"redo a", "redo b", "redo c", "undo c", "undo b", "undo a"}));
}

TEST(MergeableUndoCommandTest, EmptyFunctionsDoNothing)
{
    RIRUndoStack stack;
    // Calling an empty std::function throws, so the base class has to test both functions before
    // use. The shared id and the false key let two of these merge, which covers the merged path as
    // well as the single one.
    class Empty : public MergeableUndoCommand
    {
    public:
        Empty()
            : MergeableUndoCommand({}, {}, false)
        { }
        int id() const override { return 7; }
    };
    stack.push(new Empty);
    stack.push(new Empty);
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    stack.redo();
    EXPECT_EQ(stack.index(), 1);
}

// ---- the stack -----------------------------------------------------------------------------

TEST(RIRUndoStackTest, ANullPushWarnsAndChangesNothing)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new PlainCommand(&log));
    // Created after the valid push, so that what the first command logs does not count. The single
    // warning comes from the null push.
    LogCapture capture;
    stack.push(nullptr);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(capture.count(QtWarningMsg), 1);
}

TEST(RIRUndoStackTest, APushLogsItsClassAndEachChildOnOneMoreLine)
{
    RIRUndoStack stack;
    QStringList log;
    auto *parent = new PlainCommand(&log);
    // Constructing with a parent is enough to attach the child, so the pointer need not be kept.
    // The second child is a bare QUndoCommand to show that the log names the class of each child,
    // not that of the parent.
    new PlainCommand(&log, -1, parent);
    new QUndoCommand(parent);
    LogCapture capture;
    stack.push(parent);

    const QStringList lines = capture.messages(QtDebugMsg);
    // One message is for the command and one for both children together; a message per child would
    // give 3.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.at(0).contains("pushing command"));
    EXPECT_TRUE(lines.at(0).contains("PlainCommand chidren count 2"));
    const qsizetype first = lines.at(1).indexOf("command child at 0 ");
    const qsizetype next = lines.at(1).indexOf("command child at 1 ");
    ASSERT_GE(first, 0);
    ASSERT_GT(next, first);
    // Cuts out the text between the two child markers, so a class name counts only if it stands in
    // the entry of its own child. Searching the whole line would also accept swapped names.
    EXPECT_TRUE(lines.at(1).mid(first, next - first).contains("PlainCommand |"));
    EXPECT_TRUE(lines.at(1).mid(next).contains("QUndoCommand |"));
}

TEST(RIRUndoStackTest, PredicatesVetoBothActions)
{
    // expectActs tells whether the triggered actions may move the stack index.
    struct Case
    {
        const char *name;
        bool expectActs;
    };
    // Each case registers on a fresh stack and then triggers undo and redo.
    using SetUp = std::function<void(RIRUndoStack &, QObject *, int *)>;
    // The set-up functions get the stack, a second object to own a predicate, and a counter that
    // outlives the triggers.
    const QList<std::pair<Case, SetUp>> cases {
        {{"none registered", true}, [](RIRUndoStack &, QObject *, int *) {}},
        {{"one false of two", false},
            [](RIRUndoStack &s, QObject *other, int *calls) {
                s.registerShortcutCanUndoPred(&s, [calls] { ++*calls; return false; });
                s.registerShortcutCanUndoPred(other, [calls] { ++*calls; return true; });
            }},
        // Whatever order the table holds them in, a refusal must not skip the rest.
        {{"both false", false},
            [](RIRUndoStack &s, QObject *other, int *calls) {
                s.registerShortcutCanUndoPred(&s, [calls] { ++*calls; return false; });
                s.registerShortcutCanUndoPred(other, [calls] { ++*calls; return false; });
            }},
        {{"owner destroyed", true},
            [](RIRUndoStack &s, QObject *, int *) {
                // The owner dies when this lambda returns, before an action is triggered. Its
                // refusing predicate must go with it, or the undo would be blocked.
                auto owner = std::make_unique<QObject>();
                s.registerShortcutCanUndoPred(owner.get(), [] { return false; });
            }},
        {{"replaced", true},
            [](RIRUndoStack &s, QObject *, int *) {
                s.registerShortcutCanUndoPred(&s, [] { return false; });
                // The same owner registers twice. Had both predicates been kept, the first would
                // still refuse.
                s.registerShortcutCanUndoPred(&s, [] { return true; });
            }},
        {{"unregistered", true},
            [](RIRUndoStack &s, QObject *, int *) {
                s.registerShortcutCanUndoPred(&s, [] { return false; });
                s.unregisterShortcutCanUndoPred(&s);
            }},
    };
    for (const auto &[c, setUp] : cases) {
        RIRUndoStack stack;
        QStringList log;
        stack.push(new PlainCommand(&log));
        QObject parent;
        QAction *undo = stack.createUndoAction(&parent);
        QAction *redo = stack.createRedoAction(&parent);
        int calls = 0;
        setUp(stack, &parent, &calls);

        undo->trigger();
        EXPECT_EQ(stack.index(), c.expectActs ? 0 : 1) << c.name;
        // Brings vetoed and unvetoed cases to the same point: a vetoed undo left the index at 1,
        // and without this step redo would have nothing to do. setIndex() is a call from code and
        // passes the predicates by.
        stack.setIndex(0);
        redo->trigger();
        EXPECT_EQ(stack.index(), c.expectActs ? 1 : 0) << c.name;
        if (!c.expectActs) {
            EXPECT_EQ(calls, 4) << c.name; // both predicates, both actions
        }
    }
    // Called from code, undo and redo are never vetoed.
    RIRUndoStack stack;
    QStringList log;
    stack.push(new PlainCommand(&log));
    stack.registerShortcutCanUndoPred(&stack, [] { return false; });
    stack.undo();
    EXPECT_EQ(stack.index(), 0);
}

TEST(RIRUndoStackTest, RedoAnswersCtrlShiftZOnly)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new PlainCommand(&log));
    // An empty redo side would leave the action disabled, and then no key could move the index.
    stack.undo();
    QWidget window;
    QAction *redo = stack.createRedoAction(&window);
    QAction *undo = stack.createUndoAction(&window);
    // A shortcut works only through a widget that holds the action; being the parent is not
    // enough.
    window.addAction(redo);
    EXPECT_EQ(redo->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    window.show();
    window.activateWindow();
    // Qt matches a window shortcut only in the active window, so a key sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The index staying at 0 shows that Ctrl+Y, a standard redo key on some platforms, is not
    // bound.
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(stack.index(), 0);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stack.index(), 1);
}

TEST(RIRUndoStackTest, ExtraDirtyKeepsTheDocumentUnclean)
{
    RIRUndoStack stack;
    QStringList log;
    QSignalSpy clean(&stack, &QUndoStack::cleanChanged);
    // On an empty stack Qt's own state is clean, so the flag alone makes isClean() false. The
    // second call signals again although nothing changed.
    stack.makeExtraDirty();
    stack.makeExtraDirty();
    EXPECT_FALSE(stack.isClean());
    ASSERT_EQ(clean.count(), 2);
    EXPECT_FALSE(clean.at(0).at(0).toBool());
    EXPECT_FALSE(clean.at(1).at(0).toBool());

    // Back at the clean index Qt reports clean, the stack does not.
    stack.setClean();
    stack.push(new PlainCommand(&log));
    stack.makeExtraDirty();
    clean.clear();
    // Index 0 is the clean index, so Qt emits true while the flag still holds. The signal argument
    // and isClean() differ here.
    stack.undo();
    ASSERT_EQ(clean.count(), 1);
    EXPECT_TRUE(clean.at(0).at(0).toBool());
    EXPECT_FALSE(stack.isClean());
    EXPECT_TRUE(stack.isExtraDirty());

    // Marking clean there only clears the flag: Qt's state does not change, so no signal.
    clean.clear();
    stack.setClean();
    EXPECT_TRUE(stack.isClean());
    EXPECT_EQ(clean.count(), 0);

    stack.redo();
    stack.makeExtraDirty();
    // Clearing drops the steps and the flag together; an emptied stack is clean again even though
    // it was marked dirty just before.
    stack.clear();
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.isExtraDirty());
    EXPECT_TRUE(stack.isClean());
}
