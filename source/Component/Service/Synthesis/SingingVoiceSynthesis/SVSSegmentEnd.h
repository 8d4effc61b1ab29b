#pragma once

#include <optional>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSNote.h"

// What lies around a segment's notes: the silence before its first breath, the silence
// after its last note and, when the next note closes the segment, that note. A value;
// GUI thread only.
class SVSSegmentEnd
{
public:
    // A silence end.
    SVSSegmentEnd(double startSpLength, double endSpLength);
    // Closed by endNote, with no silence after the last note.
    SVSSegmentEnd(double startSpLength, const SVSNote &endNote);
    SVSSegmentEnd(double startSpLength, double endSpLength, const SVSNote &endNote);

    double startSpLength() const { return m_startSpLength; }
    double startLength() const { return m_startSpLength; }
    double endSpLength() const { return m_endSpLength; }
    // Only after endIsBr() or endIsNote() returned true.
    const SVSNote &endNote() const { return *m_endNote; }

    bool endIsSp() const;
    bool endIsBr() const;
    bool endIsNote() const;
    double endLength() const;
    double endBrLength() const;
    double endBrAndSpLength() const;

    SVSSegmentEnd withStartSp(double startSpLength) const;
    bool equals(const SVSSegmentEnd &other) const;

private:
    double m_startSpLength = 0;
    double m_endSpLength = 0;
    std::optional<SVSNote> m_endNote;
};
