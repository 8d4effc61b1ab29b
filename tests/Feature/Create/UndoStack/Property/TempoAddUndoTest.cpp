#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace {

std::string tempoMapText()
{
    QStringList parts;
    for (const auto &t : Project::instance()->tempoInfo())
        parts.append(QStringLiteral("%1:%2%3").arg(t->pos).arg(t->bpm).arg(t->isLerp ? "~" : ""));
    return parts.join(' ').toStdString();
}

class TempoAddUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = Project::instance()->tempoInfo();
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        RIRUndoStack::instance()->clear();
    }
    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        Project::instance()->setTempoInfo(m_saved);
    }
    static void step(const std::function<void(RIRUndoStack *)> &changes)
    {
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->push(new TempoEditStartCommand());
        changes(stack);
        stack->push(new TempoEditEndCommand());
    }
    QList<std::shared_ptr<TempoInfo>> m_saved;
};

} // namespace

// A full tempo change puts new point objects in place of the old; undoing past it must still
// take the added marker back (or give the replaced one its place again), and a redo must bring
// the marker back as added, not as a later, undone change left it.
TEST_F(TempoAddUndoTest, UndoPastAFullChangeRemovesTheAddedMarker)
{
    struct Case
    {
        const char *name;
        int tick;
        int addedIndex;
        std::string edited;
    };
    for (const Case &c : {Case {"new tick", 4000, 2, "0:120 2000:100 4000:90"},
             Case {"same tick as a marker", 2000, 1, "0:120 2000:90"}}) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *stack = RIRUndoStack::instance();
        step([](RIRUndoStack *s) { s->push(new TempoAddCommand(2000, 100.0, false)); });
        const std::string start = tempoMapText();
        step([&c](RIRUndoStack *s) { s->push(new TempoAddCommand(c.tick, 90.0, false)); });
        ASSERT_EQ(tempoMapText(), c.edited);
        // The marker itself changed, then copied by a full change.
        step([&c](RIRUndoStack *s) { s->push(new TempoBpmCommand(c.addedIndex, 90.0, 150.0)); });
        const auto now = Project::instance()->tempoInfo();
        step([&now](RIRUndoStack *s) { s->push(new TempoFullChangeCommand(now, now)); });

        for (int i = 0; i < 3; ++i)
            stack->undo();
        EXPECT_EQ(tempoMapText(), start);
        stack->redo();
        EXPECT_EQ(tempoMapText(), c.edited);
        stack->clear();
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    }
}
