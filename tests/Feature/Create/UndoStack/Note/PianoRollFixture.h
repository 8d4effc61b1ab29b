#pragma once

#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QList>

#include <memory>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"

// The least piano roll over a live project: one sing track whose first pattern holds three
// notes of 480 ticks at 0, 480 and 960, shown by the editor; a second pattern of the same
// track starts at 9600 with one note. An alive arrangement state receives the pattern
// notices. The undo stack is emptied before and after each test. A failed logging assertion
// fails the test unless the test expects one.
class PianoRollFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternDur = 9600;
        options.notes = {SVSTestSupport::span(0, 480), SVSTestSupport::span(480, 480),
            SVSTestSupport::span(960, 480)};
        makeScene(options);
        m_other = scene().addPattern(9600, 4800, {SVSTestSupport::span(0, 960)});
        RIRUndoStack::instance()->clear();
        m_trackState = std::make_unique<TrackViewState>();
        m_state = std::make_unique<SingPatternEditState>();
        m_view = std::make_unique<SingPatternEditView>(m_state.get());
        // The view makes and owns its scene.
        m_scene = m_view->scene();
        m_state->setCurrPattern(track(), pattern());
    }

    void TearDown() override
    {
        // Commands hold the state; they go first.
        RIRUndoStack::instance()->clear();
        if (m_group)
            SVSManager::instance()->removeGroup(pattern());
        m_view.reset();
        m_scene = nullptr;
        m_state.reset();
        m_trackState.reset();
        if (!m_allowAssertions) {
            for (const QString &line : m_log.messages()) {
                if (line.contains(QStringLiteral("!!A_ASSERT failed"))) {
                    EXPECT_TRUE(
                        !m_toleratedAssertion.isEmpty() && line.contains(m_toleratedAssertion))
                        << line.toStdString();
                }
            }
        }
    }

    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    std::shared_ptr<SingNote> note(int i) { return pattern()->getNoteAt(i); }
    SingNoteGraphicsObject *itemOf(const std::shared_ptr<SingNote> &n)
    {
        return m_scene->getNoteItemFor(n);
    }

    // Every item on the scene that shows the note, whether the scene indexes it or not.
    int itemsShowing(const std::shared_ptr<SingNote> &n) const
    {
        int count = 0;
        for (QGraphicsItem *item : m_scene->items()) {
            auto *noteItem = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
            if (noteItem && noteItem->note() == n)
                ++count;
        }
        return count;
    }

    // The pattern's notes by start tick.
    QList<int> notePositions(const std::shared_ptr<SingPattern> &p) const
    {
        QList<int> positions;
        for (const auto &n : p->notes())
            positions.append(n->pos());
        return positions;
    }

    // A synthesis group for the shown pattern, its pieces built.
    SVSGroup *makeGroup()
    {
        m_group = SVSManager::instance()->addGroup(track(), pattern());
        m_group->resetNotes();
        return m_group;
    }

    LogCapture m_log;
    bool m_allowAssertions = false;
    // A failed assertion whose line holds this text is expected (empty: none is).
    QString m_toleratedAssertion;
    SVSTestSupport::FakeSingSegmentBackend m_backend;
    std::shared_ptr<SingPattern> m_other;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
    SingPatternEditGraphicsScene *m_scene = nullptr;
    SVSGroup *m_group = nullptr;
};

// A bundle over [start, start + length) whose curves all hold value.
inline MetaParameters flatBundle(int start, int length, float value)
{
    const QList<float> values(length, value);
    const QList<bool> set(length, true);
    const MetaRealParamInfo real(DataParamInfo(start, values), set);
    const MetaParamInfo plain(DataParamInfo(start, values));
    return MetaParameters(real, plain, plain, plain, plain, plain, real, real, real, real, real);
}
