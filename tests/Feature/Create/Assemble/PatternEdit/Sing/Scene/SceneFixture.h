#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>

#include <memory>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"

// A piano roll over a live project: one sing track whose pattern starts at global tick 1920,
// 9600 ticks long, holding the notes notes() gives, shown by the editor's own view and
// scene. The undo stack is emptied around each test. A failed assertion fails the test
// unless it holds m_expectedAssertion.
class SceneFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 9600;

    virtual QList<SVSTestSupport::NoteSpec> notes() const { return {}; }

    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = kPatternPos;
        options.patternDur = kPatternDur;
        options.notes = notes();
        makeScene(options);
        RIRUndoStack::instance()->clear();
        m_trackState = std::make_unique<TrackViewState>();
        m_state = std::make_unique<SingPatternEditState>();
        m_view = std::make_unique<SingPatternEditView>(m_state.get());
        m_view->resize(1000, 600);
        m_state->setCurrPattern(track(), pattern());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        m_view.reset();
        m_state.reset();
        m_trackState.reset();
        for (const QString &line : m_log.messages()) {
            if (!line.contains(QStringLiteral("!!A_ASSERT failed")))
                continue;
            EXPECT_TRUE(!m_expectedAssertion.isEmpty() && line.contains(m_expectedAssertion))
                << line.toStdString();
        }
    }

    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    SingPatternEditGraphicsScene *pianoScene() const { return m_view->scene(); }
    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    SingNoteGraphicsObject *itemOf(const std::shared_ptr<SingNote> &n)
    {
        return pianoScene()->getNoteItemFor(n);
    }
    SingNoteGraphicsObject *item(int index) { return itemOf(note(index)); }
    // An item for a note that is in no pattern, registered with the scene.
    SingNoteGraphicsObject *addLooseItem(int pos, int dur, int pitch, const QString &lyric)
    {
        auto info = std::make_shared<SingNoteInfo>();
        info->pos = pos;
        info->dur = dur;
        info->pitch = pitch;
        info->lyric = lyric;
        auto *added = new SingNoteGraphicsObject(m_state.get(), m_view->scaleCalcX(),
            m_view->scaleCalcY(), std::make_shared<SingNote>(info));
        pianoScene()->addNoteItem(added);
        return added;
    }
    int undoCount() const { return RIRUndoStack::instance()->count(); }

    LogCapture m_log;
    QString m_expectedAssertion;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
};

// Every curve of [start, start + length) set to value (real curves marked valid).
inline MetaParameters sceneTestBundle(int start, int length, float value)
{
    const QList<float> values(length, value);
    const QList<bool> set(length, true);
    const MetaRealParamInfo real(DataParamInfo(start, values), set);
    const MetaParamInfo plain(DataParamInfo(start, values));
    return MetaParameters(real, plain, plain, plain, plain, plain, real, real, real, real, real);
}
