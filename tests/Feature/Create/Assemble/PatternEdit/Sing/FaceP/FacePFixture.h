#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include "../PianoRollFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"

// What a panel edit may change, as text so a mismatch shows where: the envelope of every
// curve, the direct values with their mask, and every note's breath length and selection.
struct FacePSnapshot
{
    QStringList lines;
    bool operator==(const FacePSnapshot &other) const { return lines == other.lines; }
    bool operator!=(const FacePSnapshot &other) const { return !(*this == other); }
};

inline void PrintTo(const FacePSnapshot &snapshot, std::ostream *os)
{
    *os << "\n" << snapshot.lines.join(QLatin1Char('\n')).toStdString();
}

// A shown piano roll over a live project at 120 bpm (960 ticks a second) with the parameter
// panel under it, sharing its state: one sing pattern at global tick 1920 (2 s) holding
// la 60 at 480..960, la 62 at 1440..1920, la 62 at 1920..2400 and la 64 at 3360..4320
// (pattern ticks). Predictions over the whole pattern: breathiness 0.4, falsetto 0.3,
// tension 0.5, energy 0.6; the default pitch follows each note; 1500..1600 is sung unvoiced
// (the user's voicing). The roll is 1200 x 500 at a fixed zoom (960 ticks = 192 px, a beat 96 px),
// scrolled to its left end; the panel's view is 1200 x 124 and shares the roll's x axis (panel x = roll viewport x).
// The breath limits are the configuration's: min 0.2 s, max 1.2 s, default 0.3 s, gap 3 s.
// Undo stack emptied around each test; a failed logging assertion fails it.
class FacePFixture : public PianoRollTestFixture
{
protected:
    static constexpr int kUnvoicedFrom = 1500;
    static constexpr int kUnvoicedTo = 1600;
    static constexpr int kViewWidth = 1200;
    static constexpr int kViewHeight = 124;

    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        const int starts[] = {480, 1440, 1920, 3360};
        const int durs[] = {480, 480, 480, 960};
        const int pitches[] = {60, 62, 62, 64};
        QList<SVSTestSupport::NoteSpec> specs;
        for (int i = 0; i < 4; ++i) {
            SVSTestSupport::NoteSpec note = SVSTestSupport::span(starts[i], durs[i]);
            note.pitch = pitches[i];
            specs.append(note);
        }
        return specs;
    }
    QSize viewSize() const override { return {kViewWidth, 500}; }
    bool settlesAfterPattern() const override { return false; }
    bool restoresProjectValues() const override { return true; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        const auto p = pattern();
        const float begin = timeOf(0);
        const float end = timeOf(p->paramLength());
        p->setDefaultBreathiness({QPointF(begin, 0.4), QPointF(end, 0.4)}, begin, end);
        p->setDefaultFalsetto({QPointF(begin, 0.3), QPointF(end, 0.3)}, begin, end);
        p->setDefaultTension({QPointF(begin, 0.5), QPointF(end, 0.5)}, begin, end);
        p->setDefaultEnergy({QPointF(begin, 0.6), QPointF(end, 0.6)}, begin, end);
        for (int i = 0; i < p->noteCount(); ++i) {
            const auto note = p->getNoteAt(i);
            const float from = timeOf(note->pos());
            const float to = timeOf(note->pos() + note->dur());
            p->setDefaultPitch({QPointF(from, note->pitch()), QPointF(to, note->pitch())}, from, to);
        }
        // Vowels count as voiced whatever the default pitch: the user's voicing decides.
        p->setUserPitch({QPointF(timeOf(kUnvoicedFrom), 0.0), QPointF(timeOf(kUnvoicedTo), 0.0)});
        p->setVUV(timeOf(kUnvoicedFrom), timeOf(kUnvoicedTo), false);

        m_view->show();
        m_view->setScaleX(6);
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
        m_container = std::make_unique<FacePContainer>(m_state.get());
        m_container->resize(kViewWidth + 83, kViewHeight + 4 + 40);
        m_container->show();
        m_container->activateWindow();
        QCoreApplication::processEvents();
        m_panel = m_container->view();
        m_panel->setFixedSize(kViewWidth, kViewHeight);
        QCoreApplication::processEvents();
    }

    void releaseBeforeEditor() override
    {
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        m_container.reset();
    }

    RIRUndoStack *undo() { return RIRUndoStack::instance(); }
    FacePView *panel() { return m_panel; }
    QWidget *mouseTarget() override { return m_panel; }

    // Seconds on the global timeline of a pattern tick.
    static float timeOf(double patternTick) { return float((kPatternPos + patternTick) / 960.0); }

    // What the panel edits and how, set on the state as the tabs and tools would.
    void use(FaceP::Category front, FaceP::FacePEditMode mode = FaceP::PM_Envelop,
        FaceP::FacePEditTool tool = FaceP::PT_Pen)
    {
        m_state->setParamsFront(front);
        m_state->setParamsEditMode(mode);
        m_state->setParamsEditTool(tool);
    }

    // The panel x of a pattern tick and the panel y of a normalised height (0 at the bottom
    // margin, 1 at the top margin).
    int xAt(double tick) { return int(m_state->computeRawX(timeOf(tick))); }
    static int yAt(double r)
    {
        const double top = 5;
        const double bottom = kViewHeight - 1 - 4;
        return int(std::lround(bottom - r * (bottom - top)));
    }
    QPoint at(double tick, double r) { return QPoint(xAt(tick), yAt(r)); }

    using PianoRollTestFixture::describe;
    static QString describe(const MetaParamInfo &record)
    {
        QStringList values;
        for (float v : record.data())
            values << number(v);
        return values.join(QLatin1Char(' '));
    }
    FacePSnapshot snapshot()
    {
        const auto p = pattern();
        const int last = p->paramLength() - 1;
        FacePSnapshot s;
        s.lines << QStringLiteral("air ") + describe(p->getBreathiness(0, last));
        s.lines << QStringLiteral("falsetto ") + describe(p->getFalsetto(0, last));
        s.lines << QStringLiteral("tension ") + describe(p->getTension(0, last));
        s.lines << QStringLiteral("energy ") + describe(p->getEnergy(0, last));
        s.lines << QStringLiteral("formant ") + describe(p->getGender(0, last));
        s.lines << QStringLiteral("air direct ") + describe(p->getRealBreathiness(0, last));
        s.lines << QStringLiteral("falsetto direct ") + describe(p->getRealFalsetto(0, last));
        s.lines << QStringLiteral("tension direct ") + describe(p->getRealTension(0, last));
        s.lines << QStringLiteral("energy direct ") + describe(p->getRealEnergy(0, last));
        for (int i = 0; i < p->noteCount(); ++i) {
            const auto note = p->getNoteAt(i);
            s.lines << QStringLiteral("breath %1: %2%3")
                           .arg(i)
                           .arg(note->brLen())
                           .arg(note->breathSelected() ? QStringLiteral(" *") : QString());
        }
        return s;
    }

    // The oracle of every edit: one new step; undo gives exactly the start, redo the state
    // at the release.
    void expectOneStep(const FacePSnapshot &start, int stepsBefore)
    {
        const FacePSnapshot atRelease = snapshot();
        ASSERT_EQ(undo()->count(), stepsBefore + 1);
        undo()->undo();
        EXPECT_EQ(snapshot(), start);
        undo()->redo();
        EXPECT_EQ(snapshot(), atRelease);
    }

    std::unique_ptr<FacePContainer> m_container;
    FacePView *m_panel = nullptr;
};
