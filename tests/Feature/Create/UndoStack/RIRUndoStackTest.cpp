#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>

#include "Feature/Create/UndoStack/MergeableUndoCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Writes "redo X" / "undo X" into a shared log.
class LogCommand : public MergeableUndoCommand
{
public:
    LogCommand(QStringList *log, const QString &name, int mergeId = 7, bool key = false,
        bool accepts = true)
        : MergeableUndoCommand(mergeId, key)
        , m_log(log)
        , m_name(name)
        , m_accepts(accepts)
    {
        setText(name);
    }

    bool canAbsorb(const MergeableUndoCommand *) const override { return m_accepts; }

protected:
    void redoSelf() override { m_log->append(QStringLiteral("redo ") + m_name); }
    void undoSelf() override { m_log->append(QStringLiteral("undo ") + m_name); }

private:
    QStringList *m_log;
    QString m_name;
    bool m_accepts;
};

class PlainCommand : public QUndoCommand
{
public:
    explicit PlainCommand(QStringList *log)
        : m_log(log)
    { }
    void redo() override { m_log->append(QStringLiteral("redo plain")); }
    void undo() override { m_log->append(QStringLiteral("undo plain")); }

private:
    QStringList *m_log;
};

} // namespace

TEST(RIRUndoStackTest, MergesOnlyAMergeableNonKeyCommandIntoAnAcceptingTopOfTheSameId)
{
    struct Case
    {
        const char *name;
        std::function<void(RIRUndoStack &, QStringList *)> pushes;
        int expectedCount;
        QStringList expectedLog;
    };
    const QList<Case> cases {
        {"same id absorbed",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.push(new LogCommand(log, "b"));
            },
            1, {"redo a", "redo b"}},
        {"key command starts a step",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.push(new LogCommand(log, "b", 7, true));
            },
            2, {"redo a", "redo b"}},
        {"other id",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a", 7));
                s.push(new LogCommand(log, "b", 8));
            },
            2, {"redo a", "redo b"}},
        {"top refuses",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a", 7, false, false));
                s.push(new LogCommand(log, "b"));
            },
            2, {"redo a", "redo b"}},
        {"plain top",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new PlainCommand(log));
                s.push(new LogCommand(log, "b"));
            },
            2, {"redo plain", "redo b"}},
        {"inside a macro",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.beginMacro("m");
                s.push(new LogCommand(log, "b"));
                s.endMacro();
            },
            2, {"redo a", "redo b"}},
        {"after an undo the redo tail goes",
            [](RIRUndoStack &s, QStringList *log) {
                s.push(new LogCommand(log, "a"));
                s.undo();
                s.push(new LogCommand(log, "b"));
            },
            1, {"redo a", "undo a", "redo b"}},
    };
    for (const Case &c : cases) {
        RIRUndoStack stack;
        QStringList log;
        c.pushes(stack, &log);
        EXPECT_EQ(stack.count(), c.expectedCount) << c.name;
        EXPECT_EQ(stack.index(), stack.count()) << c.name;
        EXPECT_EQ(log, c.expectedLog) << c.name;
        EXPECT_EQ(stack.macroDepth(), 0) << c.name;
    }
}

TEST(RIRUndoStackTest, AnAbsorbedStepUndoesInReverseAndRedoesInOrder)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new LogCommand(&log, "a", 7, true));
    stack.push(new LogCommand(&log, "b"));
    stack.push(new LogCommand(&log, "c"));
    ASSERT_EQ(stack.count(), 1);
    log.clear();

    stack.undo();
    EXPECT_EQ(log, QStringList({"undo c", "undo b", "undo a"}));
    log.clear();
    stack.redo();
    EXPECT_EQ(log, QStringList({"redo a", "redo b", "redo c"}));
}

TEST(RIRUndoStackTest, AnUndoneStepIsReplacedWholeByTheNextPush)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new LogCommand(&log, "a", 7, true));
    stack.push(new LogCommand(&log, "b"));
    stack.undo();
    // Not absorbed into the undone step: that step and what it absorbed are gone.
    stack.push(new LogCommand(&log, "c"));
    EXPECT_EQ(stack.count(), 1);
    log.clear();
    stack.undo();
    EXPECT_EQ(log, QStringList({"undo c"}));
    stack.redo();
    // Later commands join the new top.
    stack.push(new LogCommand(&log, "d"));
    EXPECT_EQ(stack.count(), 1);
    log.clear();
    stack.undo();
    EXPECT_EQ(log, QStringList({"undo d", "undo c"}));
}

TEST(RIRUndoStackTest, AbsorbingLeavesTheCleanStateAndReportsTheIndex)
{
    RIRUndoStack stack;
    QStringList log;
    stack.push(new LogCommand(&log, "a"));
    stack.setClean();
    ASSERT_TRUE(stack.isClean());
    QSignalSpy clean(&stack, &QUndoStack::cleanChanged);
    QSignalSpy index(&stack, &QUndoStack::indexChanged);

    stack.push(new LogCommand(&log, "b"));
    EXPECT_FALSE(stack.isClean());
    ASSERT_EQ(clean.count(), 1);
    EXPECT_FALSE(clean.at(0).at(0).toBool());
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.at(0).at(0).toInt(), 1);

    // Not clean before: stays so without another signal.
    stack.push(new LogCommand(&log, "c"));
    EXPECT_EQ(clean.count(), 1);
    EXPECT_EQ(index.count(), 2);
}

TEST(RIRUndoStackTest, ShortcutPredicatesBlockOnlyWhileTheirOwnerLives)
{
    RIRUndoStack stack;
    EXPECT_TRUE(stack.canProcessUndoShortcut());
    auto owner = std::make_unique<QObject>();
    bool allow = false;
    stack.registerShortcutCanUndoPred(owner.get(), [&allow] { return allow; });
    stack.registerShortcutCanUndoPred(&stack, [] { return true; });
    EXPECT_FALSE(stack.canProcessUndoShortcut());
    allow = true;
    EXPECT_TRUE(stack.canProcessUndoShortcut());
    allow = false;
    owner.reset();
    EXPECT_TRUE(stack.canProcessUndoShortcut());
}
