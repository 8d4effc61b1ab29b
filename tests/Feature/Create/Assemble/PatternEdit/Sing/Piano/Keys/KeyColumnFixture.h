#pragma once

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QWheelEvent>

#include <memory>

#include "../../PianoRollFixture.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"
#include "support/FakeEngine.h"
#include "support/PointerEvents.h"

// The live roll's key column plus a stand-alone column over its own y axis (factor 1, rows of
// 19 px) and the live editor state, so that its signals can be read without the view acting
// on them. Pointer events are hand-built with the held buttons and a global position.
class KeyColumnFixture : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        QList<SVSTestSupport::NoteSpec> list;
        int pos = 0;
        for (int pitch : {57, 60, 62, 64, 67}) {
            SVSTestSupport::NoteSpec note;
            note.pos = pos;
            note.pitch = pitch;
            list << note;
            pos += 960;
        }
        return list;
    }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        track()->setColor(kTrackColour);
        m_calc = std::make_unique<RIRPianoScaleYAxisCalculator>(nullptr, 1.0);
        m_keys = std::make_unique<PianoRollWidget>(m_calc.get(), m_state.get());
        FakeEngine::clearCalls();
        m_state->resetLastHintedPitch();
    }

    void TearDown() override
    {
        m_keys.reset();
        m_calc.reset();
        PianoRollTestFixture::TearDown();
    }

    // The local y of a row's middle in a column over the y axis.
    static double rowMiddle(const PianoRollWidget *keys, double row)
    {
        return keys->scaleCalc()->getPaintYForSemitone(row + 0.5);
    }
    QPoint atRow(double row, int x = 60) const
    {
        return QPoint(x, static_cast<int>(rowMiddle(m_keys.get(), row)));
    }

    static void mouse(QWidget *target, QEvent::Type type, QPointF pos, Qt::MouseButton button,
        Qt::MouseButtons buttons)
    {
        qovtest::sendMouse(target, type, pos, button, buttons);
    }
    // Positions given as the distance from a global origin, as a drag on the screen goes.
    static void moveGlobal(QWidget *target, QPointF global, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton,
            buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    // The pitches the engine was asked to sound, in order.
    static QList<int> sounded()
    {
        QList<int> pitches;
        for (const FakeEngine::Call &call : FakeEngine::callsNamed(QStringLiteral("startNote")))
            pitches.append(call.args.value(0).toInt());
        return pitches;
    }

    // The editor state forgets its last hint as its 1000-ms timer would.
    void hintTimerFires()
    {
        const int id = m_state->hintTimerId();
        ASSERT_NE(id, 0);
        QTimerEvent event(id);
        QCoreApplication::sendEvent(m_state.get(), &event);
    }

    inline static const QColor kTrackColour {0xE0, 0x60, 0x30};

    std::unique_ptr<RIRPianoScaleYAxisCalculator> m_calc;
    std::unique_ptr<PianoRollWidget> m_keys;
};
