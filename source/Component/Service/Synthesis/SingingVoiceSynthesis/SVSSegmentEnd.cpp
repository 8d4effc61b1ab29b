/*
 * Works out from the optional end note which of three ends a segment has, and how much time that
 * end adds after the last note. No note means silence, a note with a breath means a breath end,
 * and a note without one means the segment runs through that whole note.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentEnd.h"

SVSSegmentEnd::SVSSegmentEnd(double startSpLength, double endSpLength)
    : m_startSpLength(startSpLength)
    , m_endSpLength(endSpLength)
{ }

SVSSegmentEnd::SVSSegmentEnd(double startSpLength, const SVSNote &endNote)
    : m_startSpLength(startSpLength)
    , m_endSpLength(0)
    , m_endNote(endNote)
{ }

SVSSegmentEnd::SVSSegmentEnd(double startSpLength, double endSpLength, const SVSNote &endNote)
    : m_startSpLength(startSpLength)
    , m_endSpLength(endSpLength)
    , m_endNote(endNote)
{ }

bool SVSSegmentEnd::endIsSp() const
{
    return !m_endNote.has_value();
}

bool SVSSegmentEnd::endIsBr() const
{
    return m_endNote.has_value() && m_endNote->hasBreath();
}

bool SVSSegmentEnd::endIsNote() const
{
    return m_endNote.has_value() && !m_endNote->hasBreath();
}

// With 0.3 s of silence and a closing note of 1.0 s whose breath takes 0.2 s, the end adds 0.5 s;
// without a breath it adds the note's 1.0 s and leaves the silence out.
double SVSSegmentEnd::endLength() const
{
    if (endIsSp())
        return m_endSpLength;
    if (endIsBr())
        return m_endSpLength + m_endNote->brLength();
    return m_endNote->durationTime();
}

// Needs an end note, as it reads the optional without a check.
double SVSSegmentEnd::endBrLength() const
{
    return m_endNote->brLength();
}

double SVSSegmentEnd::endBrAndSpLength() const
{
    return m_endSpLength + m_endNote->brLength();
}

SVSSegmentEnd SVSSegmentEnd::withStartSp(double startSpLength) const
{
    SVSSegmentEnd end = *this;
    end.m_startSpLength = startSpLength;
    return end;
}

bool SVSSegmentEnd::equals(const SVSSegmentEnd &other) const
{
    if (m_startSpLength != other.m_startSpLength || m_endSpLength != other.m_endSpLength)
        return false;
    if (m_endNote.has_value() != other.m_endNote.has_value())
        return false;
    return !m_endNote.has_value() || m_endNote->equals(*other.m_endNote);
}
