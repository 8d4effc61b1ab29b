/*
 * Unpacks a vibrato record into live values and a four-point envelope, and packs them into a new
 * record on demand. info() reads back only the attack and release points, so edits to points 0 and
 * 3 stay in the live envelope.
 */
#include "Component/Project/Vibrato.h"

Vibrato::Vibrato(const std::shared_ptr<VibratoInfo> &info)
{
    const VibratoInfo record = info ? *info : VibratoInfo();
    m_startPos = record.startPos;
    m_frequency = record.frequency;
    m_amplitude = record.amplitude;
    m_phase = record.phase;
    // The record counts the release back from the end, the envelope from the start: ratio 0.1
    // becomes x = 0.9, and info() turns it into about 0.1 again.
    const float releaseX = 1.0f - record.releaseRatio;
    m_envelope = {QPointF(0.0, 0.0), QPointF(record.attackRatio, record.attackLevel),
        QPointF(releaseX, record.releaseLevel), QPointF(1.0, 0.0)};
}

std::shared_ptr<Vibrato> Vibrato::create(const std::shared_ptr<VibratoInfo> &info)
{
    if (!info)
        return nullptr;
    return std::make_shared<Vibrato>(info);
}

QPointF Vibrato::attack() const
{
    return m_envelope.value(1);
}

QPointF Vibrato::release() const
{
    return m_envelope.value(2);
}

void Vibrato::setPointRatio(int index, float x)
{
    if (index >= 0 && index < m_envelope.size())
        m_envelope[index].setX(x);
}

void Vibrato::setPointLevel(int index, float y)
{
    if (index >= 0 && index < m_envelope.size())
        m_envelope[index].setY(y);
}

std::shared_ptr<VibratoInfo> Vibrato::info() const
{
    const QPointF a = attack();
    const QPointF r = release();
    return std::make_shared<VibratoInfo>(m_startPos, m_frequency, m_amplitude, m_phase,
        static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(1.0 - r.x()),
        static_cast<float>(r.y()));
}
