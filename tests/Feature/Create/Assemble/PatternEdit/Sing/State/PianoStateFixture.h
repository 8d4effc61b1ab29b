#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"

// A piano roll over a live project whose sing pattern starts at global tick 1920 (unless
// patternPos() says otherwise) and lasts
// 9600 ticks, holding the notes notes() gives (none by default), shown by the editor. An
// alive arrangement state answers the pattern queries. A failed assertion fails the test
// unless the test names the one it expects.
class PianoStateFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 9600;

    virtual QList<SVSTestSupport::NoteSpec> notes() const { return {}; }
    virtual int patternPos() const { return kPatternPos; }

    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = patternPos();
        options.patternDur = kPatternDur;
        options.notes = notes();
        makeScene(options);
        m_savedPianoCells = Project::instance()->pianoCells();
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
        Project::instance()->setPianoCells(m_savedPianoCells);
        for (const QString &line : m_log.messages()) {
            if (!line.contains(QStringLiteral("!!A_ASSERT failed")))
                continue;
            EXPECT_TRUE(!m_expectedAssertion.isEmpty() && line.contains(m_expectedAssertion))
                << line.toStdString();
        }
    }

    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    SingPatternEditGraphicsScene *pianoScene() const { return m_state->scene(); }
    SingNoteGraphicsObject *item(int index)
    {
        return pianoScene()->getNoteItemFor(pattern()->getNoteAt(index));
    }
    void select(std::initializer_list<int> indexes)
    {
        for (int index : indexes)
            item(index)->setSelected(true);
    }

    LogCapture m_log;
    // Text of the one assertion the test expects, empty for none.
    QString m_expectedAssertion;
    int m_savedPianoCells = 0;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
};

// Notes at pattern ticks 480–960 ("la", pitch 60, two head consonants of 30 ticks),
// 960–1440 ("-") and 1600–2000 ("li", pitch 64).
class PianoStateNotesFixture : public PianoStateFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec la = SVSTestSupport::span(480, 480);
        la.headConsonants = {30, 30};
        SVSTestSupport::NoteSpec tenuto = SVSTestSupport::span(960, 480);
        tenuto.lyric = QStringLiteral("-");
        SVSTestSupport::NoteSpec li = SVSTestSupport::span(1600, 400);
        li.lyric = QStringLiteral("li");
        li.pitch = 64;
        return {la, tenuto, li};
    }
};
