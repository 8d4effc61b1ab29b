#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QScrollBar>
#include <QTest>
#include <QList>
#include <QSize>

#include <cmath>
#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"

// A piano roll over a live project: one sing track whose pattern holds the notes notes()
// gives, shown by the editor's own view and scene, with an alive arrangement state for the
// pattern queries. The undo stack is emptied around each test. A failed assertion fails the
// test unless it holds m_expectedAssertion or the test allows them all.
class PianoRollTestFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    static constexpr int kPatternPos = 1920;
    static constexpr int kPatternDur = 9600;

    virtual QList<SVSTestSupport::NoteSpec> notes() const { return {}; }
    virtual int patternPos() const { return kPatternPos; }
    virtual int patternDur() const { return kPatternDur; }
    virtual QSize viewSize() const { return {1000, 600}; }
    // Shown and settled before the pattern is set, so the vision loads at the real size.
    virtual bool shown() const { return false; }
    virtual bool editActive() const { return false; }
    // Whether posted events run once the pattern is set; a fixture that shows the view
    // afterwards lets its own showing run them.
    virtual bool settlesAfterPattern() const { return true; }
    // Animations step only through advance().
    virtual bool manualClock() const { return false; }
    // The project's quantization and length outlive the scene; tests that change them ask
    // for them back.
    virtual bool restoresProjectValues() const { return false; }
    // The scenes size themselves by the project's length; 0 keeps the project's own.
    virtual int projectDuration() const { return 0; }
    // Runs after the undo stack is emptied and before the editor goes.
    virtual void releaseBeforeEditor() { }

    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = patternPos();
        options.patternDur = patternDur();
        options.notes = notes();
        makeScene(options);
        // The caret is global: one left inside the pattern by the test before would be drawn.
        TimelineGlobalState::instance()->reset();
        if (restoresProjectValues()) {
            m_savedPianoCells = Project::instance()->pianoCells();
            m_savedDuration = Project::instance()->duration();
        }
        if (projectDuration() > 0)
            Project::instance()->setDuration(projectDuration());
        RIRUndoStack::instance()->clear();
        if (manualClock())
            AnimationManager::setTimeSource([this] { return m_now; });
        // A studio made by an earlier test keeps its own state; this one takes over, which
        // the state logs.
        m_secondTrackState = TrackViewState::aliveObjectIfAny() != nullptr;
        m_secondSingState = SingPatternEditState::aliveObjectIfAny() != nullptr;
        m_secondAudioState = AudioPatternEditState::aliveObjectIfAny() != nullptr;
        m_trackState = std::make_unique<TrackViewState>();
        m_state = std::make_unique<SingPatternEditState>();
        if (editActive())
            m_state->setEditActive(true);
        m_view = std::make_unique<SingPatternEditView>(m_state.get());
        m_view->resize(viewSize());
        if (shown()) {
            m_view->show();
            QCoreApplication::processEvents();
        }
        m_state->setCurrPattern(track(), pattern());
        if (settlesAfterPattern())
            QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Commands hold the state; they go first.
        RIRUndoStack::instance()->clear();
        releaseBeforeEditor();
        for (const auto &p : std::as_const(m_groupPatterns))
            SVSManager::instance()->removeGroup(p);
        m_view.reset();
        m_state.reset();
        m_trackState.reset();
        if (manualClock())
            AnimationManager::setTimeSource({});
        if (restoresProjectValues()) {
            Project::instance()->setPianoCells(m_savedPianoCells);
            Project::instance()->setDuration(m_savedDuration);
        }
        // Simulated key events set the application's modifier state; a test that ends with
        // Command held would switch snapping off in the next one.
        QWidget sink;
        QTest::keyRelease(&sink, Qt::Key_Control, Qt::NoModifier);
        EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
        for (const QString &line : m_log.messages()) {
            if (!line.contains(QStringLiteral("!!A_ASSERT failed")) || m_allowAssertions)
                continue;
            if (m_secondTrackState && line.contains(QStringLiteral("\"!s_aliveTrackState\"")))
                continue;
            if (m_secondSingState && line.contains(QStringLiteral("\"!s_aliveSingState\"")))
                continue;
            if (m_secondAudioState && line.contains(QStringLiteral("\"!s_aliveAudioState\"")))
                continue;
            EXPECT_TRUE(!m_expectedAssertion.isEmpty() && line.contains(m_expectedAssertion))
                << line.toStdString();
        }
    }

    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    SingPatternEditGraphicsScene *pianoScene() const { return m_view->scene(); }

    // The energy curve at a pattern tick.
    float energyAt(int tick)
    {
        return pattern()->getParams(tick, tick).energy.data().value(0);
    }
    // Every pitch anchor of the pattern as position, pitch, position, pitch ...
    QList<double> anchorList()
    {
        QList<double> list;
        for (const auto &group : pattern()->pitchDeltaAnchors().uiinfo()) {
            for (const AnchorUIInfo &anchor : group)
                list << anchor.pos << anchor.pitch;
        }
        return list;
    }

    // A band drag over the view: press, a move past the drag distance, release. The band
    // reads the cursor position from the system, so it is put there first.
    void band(QPoint from, QPoint to)
    {
        QWidget *viewport = m_view->viewport();
        QCursor::setPos(viewport->mapToGlobal(from));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QCursor::setPos(viewport->mapToGlobal(to));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Grid steps of 120 ticks: two cells a beat, zoomed in far enough that the grid keeps
    // them; the pattern's start at the left edge. Needs restoresProjectValues().
    void useGrid120()
    {
        Project::instance()->setPianoCells(2);
        emit m_state->userCellChanged();
        m_view->setScaleX(10);
        m_view->alignTickToX(0, 0);
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
        QCoreApplication::processEvents();
    }
    SingNoteGraphicsObject *item(int index)
    {
        return pianoScene()->getNoteItemFor(pattern()->getNoteAt(index));
    }

    // Where the hand-built pointer events go: the roll's viewport unless a fixture says else.
    virtual QWidget *mouseTarget() { return m_view->viewport(); }
    // Hand-built pointer events carry the modifiers and the held buttons of every move
    // (QTest's mouseMove has neither).
    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        qovtest::sendMouse(mouseTarget(), type, QPointF(pos), button, buttons, modifiers);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_held |= button;
        sendMouse(QEvent::MouseButtonPress, pos, button, m_held, modifiers);
    }
    void moveTo(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        sendMouse(QEvent::MouseMove, pos, Qt::NoButton, m_held, modifiers);
    }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_held &= ~Qt::MouseButtons(button);
        sendMouse(QEvent::MouseButtonRelease, pos, button, m_held, modifiers);
    }
    void doubleClick(QPoint pos, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(pos, button, modifiers);
        release(pos, button, modifiers);
        m_held |= button;
        sendMouse(QEvent::MouseButtonDblClick, pos, button, m_held, modifiers);
        release(pos, button, modifiers);
    }
    // Press, moves through the points, release at the last one.
    void stroke(const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(points.first(), button, modifiers);
        for (qsizetype i = 1; i < points.size(); ++i)
            moveTo(points.at(i), modifiers);
        release(points.last(), button, modifiers);
    }

    static QString number(double value)
    {
        return std::isnan(value) ? QStringLiteral("nan") : QString::number(value, 'g', 9);
    }
    static QString describe(const MetaRealParamInfo &record)
    {
        QStringList values;
        for (qsizetype i = 0; i < record.data().size(); ++i)
            values << (record.mask().value(i) ? number(record.data().at(i)) : QStringLiteral("-"));
        return values.join(QLatin1Char(' '));
    }
    // A synthesis group of the pattern with every piece clean, answered by the fake backend.
    SVSGroup *cleanSynthesisGroup(const std::shared_ptr<SingPattern> &p)
    {
        if (!m_backend)
            m_backend = std::make_unique<SVSTestSupport::FakeSingSegmentBackend>();
        SVSGroup *group = SVSManager::instance()->addGroup(track(), p);
        m_groupPatterns.append(p);
        group->resetNotes();
        for (SVSPiece *piece : group->pieces())
            SVSTestSupport::handOverAudio(piece);
        return group;
    }
    // The pieces overlapping [t0, t1] seconds are dirty at the level, the others clean.
    static void expectMarkedAt(const SVSGroup *group, double t0, double t1, int level)
    {
        for (const SVSPiece *piece : group->pieces()) {
            const bool overlaps = piece->endTime() >= t0 && piece->startTime() <= t1;
            EXPECT_EQ(piece->dirtyType(), overlaps ? level : SVSDirty::Clean)
                << piece->startTime() << ".." << piece->endTime();
        }
    }

    void advance(double seconds)
    {
        m_now += seconds;
        AnimationManager::Tick();
    }

    LogCapture m_log;
    // Text of the one assertion the test expects, empty for none.
    QString m_expectedAssertion;
    bool m_allowAssertions = false;
    double m_now = 100;
    int m_savedPianoCells = 0;
    int m_savedDuration = 0;
    std::unique_ptr<TrackViewState> m_trackState;
    bool m_secondTrackState = false;
    // The same for the studio's piano-roll and audio-editor states.
    bool m_secondSingState = false;
    bool m_secondAudioState = false;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
    Qt::MouseButtons m_held;
    // Made with the first group; outlives the groups, which go before the editor.
    std::unique_ptr<SVSTestSupport::FakeSingSegmentBackend> m_backend;
    QList<std::shared_ptr<SingPattern>> m_groupPatterns;
};
