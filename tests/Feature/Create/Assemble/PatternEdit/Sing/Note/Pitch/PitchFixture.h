#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include "../../PianoRollFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Project/Vibrato.h"
#include "Component/Project/VibratoInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"

// What a pitch gesture may change, as text so a mismatch shows where: the user pitch and
// its mask, the user voicing, the anchors and every note's vibrato record.
struct PitchSnapshot
{
    QStringList lines;
    bool operator==(const PitchSnapshot &other) const { return lines == other.lines; }
    bool operator!=(const PitchSnapshot &other) const { return !(*this == other); }
};

inline void PrintTo(const PitchSnapshot &snapshot, std::ostream *os)
{
    *os << "\n" << snapshot.lines.join(QLatin1Char('\n')).toStdString();
}

// A shown, active piano roll in pitch mode over a live project at 120 bpm (960 ticks a
// second): one sing pattern at global tick 1920 (2 s) with la 60 at 0..480, la 62 at
// 480..960, "-" 62 at 960..1440 and la 64 at 1440..1920 with the default vibrato (scene
// ticks are pattern ticks). The AI pitch follows each note half a semitone above its key,
// except over 900..1020, which has none and sings unvoiced; the user drew 61.5 over
// 600..840; one anchor group of three at 1500 (64.5), 1620 (65) and 1740 (64.5). The view is
// 1200 x 700 at a fixed zoom with the pattern start at x 100. Undo stack emptied around
// each test; a failed logging assertion fails it.
class PitchFixture : public PianoRollTestFixture
{
protected:
    static constexpr int kUnvoicedFrom = 900;
    static constexpr int kUnvoicedTo = 1020;
    static constexpr int kUserFrom = 600;
    static constexpr int kUserTo = 840;

    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        QList<SVSTestSupport::NoteSpec> specs;
        const int pitches[] = {60, 62, 62, 64};
        for (int i = 0; i < 4; ++i) {
            SVSTestSupport::NoteSpec note = SVSTestSupport::span(480 * i, 480);
            note.pitch = pitches[i];
            if (i == 2)
                note.lyric = QStringLiteral("-");
            specs.append(note);
        }
        return specs;
    }
    QSize viewSize() const override { return {1200, 700}; }
    bool settlesAfterPattern() const override { return false; }
    bool restoresProjectValues() const override { return true; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        // Without a studio window every anchor command's tool switch logs this.
        m_expectedAssertion = QStringLiteral("getMainStudioWidget");
        m_scene = m_view->scene();
        ASSERT_NE(m_scene, nullptr);
        m_view->show();
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->setFocus();

        const auto p = pattern();
        for (int i = 0; i < p->noteCount(); ++i) {
            const auto note = p->getNoteAt(i);
            const float from = timeOf(note->pos());
            const float to = timeOf(note->pos() + note->dur());
            p->setDefaultPitch({QPointF(from, note->pitch() + 0.5), QPointF(to, note->pitch() + 0.5)},
                from, to);
        }
        p->clearDefaultPitch(timeOf(kUnvoicedFrom), timeOf(kUnvoicedTo));
        p->setUserPitch({QPointF(timeOf(kUserFrom), 61.5), QPointF(timeOf(kUserTo), 61.5)});
        p->pitchDeltaAnchors().insert(
            QList<AnchorUIInfo>({AnchorUIInfo(1500, 64.5, 0, false), AnchorUIInfo(1620, 65, 0, false),
                AnchorUIInfo(1740, 64.5, 0, false)}),
            nullptr);
        p->getNoteAt(3)->setVibrato(VibratoInfo::DefaultVibrato());

        m_view->setScaleX(10);
        m_view->alignTickToX(0, 100);
        m_state->setToolMode(PianoTools::PTM_Pitch);
        QCoreApplication::processEvents();
    }

    void releaseBeforeEditor() override
    {
        ActionFocus::instance()->grabFocus(ActionFocus::None);
    }

    QWidget *viewport() { return m_view->viewport(); }
    RIRUndoStack *undo() { return RIRUndoStack::instance(); }
    NotePitchLayer *layer() { return m_scene->pitchLayer(); }

    // Seconds on the global timeline of a pattern tick.
    static float timeOf(double patternTick) { return float((kPatternPos + patternTick) / 960.0); }
    // The viewport point at a pattern tick and a pitch value (semitones), as the layer draws
    // that value.
    QPointF scenePointAt(double tick, double semitone)
    {
        return QPointF(m_scene->getPaintXForTick(tick),
            m_view->scaleCalcY()->getPaintYForSemitone(semitone + 0.5));
    }
    QPoint at(double tick, double semitone)
    {
        return m_view->mapFromScene(scenePointAt(tick, semitone));
    }

    PitchSnapshot snapshot()
    {
        const auto p = pattern();
        PitchSnapshot s;
        const int length = p->paramLength();
        s.lines << QStringLiteral("user ") + describe(p->getUserPitchDelta(0, length));
        s.lines << QStringLiteral("vuv ") + describe(p->getVUV(0, length));
        for (const auto &group : p->pitchDeltaAnchors().uiinfo()) {
            QStringList anchors;
            for (const AnchorUIInfo &a : group)
                anchors << QStringLiteral("%1/%2/%3%4").arg(number(a.pos), number(a.pitch))
                               .arg(a.mode).arg(a.selected ? QStringLiteral("*") : QString());
            s.lines << QStringLiteral("anchors ") + anchors.join(QLatin1Char(' '));
        }
        for (int i = 0; i < p->noteCount(); ++i) {
            const auto note = p->getNoteAt(i);
            const auto info = note->vibrato() ? note->vibrato()->info() : nullptr;
            s.lines << (info ? QStringLiteral("vibrato %1: %2 %3 %4 %5 %6 %7 %8 %9")
                                   .arg(i)
                                   .arg(info->startPos)
                                   .arg(number(info->frequency), number(info->amplitude),
                                       number(info->phase), number(info->attackRatio),
                                       number(info->attackLevel), number(info->releaseRatio),
                                       number(info->releaseLevel))
                             : QStringLiteral("vibrato %1: none").arg(i))
                    + (note->vibratoSelected() ? QStringLiteral(" *") : QString());
        }
        return s;
    }

    // The oracle of every gesture: one new step; undo gives exactly the start, redo the
    // state at the release.
    void expectOneStep(const PitchSnapshot &start, int stepsBefore)
    {
        const PitchSnapshot atRelease = snapshot();
        ASSERT_EQ(undo()->count(), stepsBefore + 1);
        undo()->undo();
        EXPECT_EQ(snapshot(), start);
        undo()->redo();
        EXPECT_EQ(snapshot(), atRelease);
    }

    // The pieces overlapping [t0, t1] seconds are dirty at level 6, the others clean.
    static void expectMarkedAtLevel6(const SVSGroup *group, double t0, double t1)
    {
        expectMarkedAt(group, t0, t1, SVSDirty::Breathiness);
    }

    SingPatternEditGraphicsScene *m_scene = nullptr;
};
