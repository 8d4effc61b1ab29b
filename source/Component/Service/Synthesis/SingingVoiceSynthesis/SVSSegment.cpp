/*
 * Derives a segment's span from its notes and its end, and cuts it in two without changing the
 * original. The start lies the start silence before the first note's breath, and the end adds
 * whatever closes the segment, so the trims shift these times by replacing m_end alone. A cut
 * gives the left part the old start silence and a new end, while the right part keeps the old end.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegment.h"

#include "Base/Core/Assert/QOVAssert.h"

SVSSegment::SVSSegment(const QList<SVSNote> &notes, const SVSSegmentEnd &end)
    : m_notes(notes)
    , m_end(end)
{
    A_ASSERT(!m_notes.isEmpty());
}

double SVSSegment::startTime() const
{
    return m_notes.first().brStartTime() - m_end.startLength();
}

double SVSSegment::endTime() const
{
    return m_notes.last().endTime() + m_end.endLength();
}

double SVSSegment::length() const
{
    return endTime() - startTime();
}

bool SVSSegment::contains(const std::shared_ptr<SingNote> &note) const
{
    for (const SVSNote &svsNote : m_notes) {
        if (svsNote.group().notes().contains(note))
            return true;
    }
    return false;
}

bool SVSSegment::equals(const SVSSegment &other) const
{
    if (m_notes.size() != other.m_notes.size())
        return false;
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        if (!m_notes.at(i).equals(other.m_notes.at(i)))
            return false;
    }
    return m_end.equals(other.m_end);
}

// Both parts count the whole gap, so they overlap there: with a note ending at 4.0 s and the next
// breath starting at 4.5 s, the left part ends at 4.5 s and the right one starts at 4.0 s.
QList<SVSSegment> SVSSegment::splitAtSp(int index) const
{
    A_ASSERT(index >= 1 && index < m_notes.size());
    const double gap = m_notes.at(index).brStartTime() - m_notes.at(index - 1).endTime();
    return {SVSSegment(m_notes.mid(0, index), SVSSegmentEnd(m_end.startSpLength(), gap)),
        SVSSegment(m_notes.mid(index), m_end.withStartSp(gap))};
}

QList<SVSSegment> SVSSegment::splitAtBr(int index) const
{
    A_ASSERT(index >= 1 && index < m_notes.size());
    const double gap = m_notes.at(index).brStartTime() - m_notes.at(index - 1).endTime();
    // The gap goes to the left part only, and the right part starts directly at its first note's
    // breath.
    return {SVSSegment(m_notes.mid(0, index),
                SVSSegmentEnd(m_end.startSpLength(), gap, m_notes.at(index))),
        SVSSegment(m_notes.mid(index), m_end.withStartSp(0))};
}

QList<SVSSegment> SVSSegment::splitAtNote(int index) const
{
    A_ASSERT(index >= 1 && index < m_notes.size());
    return {
        SVSSegment(m_notes.mid(0, index), SVSSegmentEnd(m_end.startSpLength(), m_notes.at(index))),
        SVSSegment(m_notes.mid(index), m_end.withStartSp(0))};
}

void SVSSegment::trimStartSp()
{
    m_end = m_end.withStartSp(0);
}

void SVSSegment::trimEndSp()
{
    if (m_end.endIsSp())
        m_end = SVSSegmentEnd(m_end.startSpLength(), 0);
}

void SVSSegment::trimEndBr()
{
    if (m_end.endIsBr())
        m_end = SVSSegmentEnd(m_end.startSpLength(), 0);
}
