#pragma once

#include <QList>
#include <QPointF>

#include <memory>

#include "Component/Project/VibratoInfo.h"

// The live vibrato of a sing note: start (ticks from the note start), frequency,
// amplitude, phase and a four-point envelope (x from 0 to 1 over the vibrato, y the
// level): (0, 0), attack, release, (1, 0). GUI thread only.
class Vibrato
{
public:
    // A null record gives the default vibrato.
    explicit Vibrato(const std::shared_ptr<VibratoInfo> &info);
    // Null for a null record.
    static std::shared_ptr<Vibrato> create(const std::shared_ptr<VibratoInfo> &info);

    int startPos() const { return m_startPos; }
    float frequency() const { return m_frequency; }
    float amplitude() const { return m_amplitude; }
    float phase() const { return m_phase; }
    const QList<QPointF> &envelope() const { return m_envelope; }
    // The second and third envelope points.
    QPointF attack() const;
    QPointF release() const;

    void setStartPos(int startPos) { m_startPos = startPos; }
    void setFrequency(float frequency) { m_frequency = frequency; }
    void setAmplitude(float amplitude) { m_amplitude = amplitude; }
    void setPhase(float phase) { m_phase = phase; }
    // An index outside the envelope changes nothing.
    void setPointRatio(int index, float x);
    void setPointLevel(int index, float y);

    // The release ratio is measured back from the vibrato's end.
    std::shared_ptr<VibratoInfo> info() const;

private:
    int m_startPos = 0;
    float m_frequency = 0.0f;
    float m_amplitude = 0.0f;
    float m_phase = 0.0f;
    QList<QPointF> m_envelope;
};
