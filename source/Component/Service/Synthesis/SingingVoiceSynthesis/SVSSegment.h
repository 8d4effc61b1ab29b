#pragma once

#include <QList>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSNote.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentEnd.h"

class SingNote;

// A run of note groups (at least one, in time order) with what closes it; one synthesis
// piece renders one segment. Times in seconds on the project timeline. A value; GUI thread
// only.
class SVSSegment
{
public:
    SVSSegment(const QList<SVSNote> &notes, const SVSSegmentEnd &end);

    const QList<SVSNote> &notes() const { return m_notes; }
    const SVSSegmentEnd &end() const { return m_end; }

    double startTime() const;
    double endTime() const;
    double length() const;
    // Whether one of the note groups holds this very note object.
    bool contains(const std::shared_ptr<SingNote> &note) const;
    bool equals(const SVSSegment &other) const;

    // Cuts at note index (1 .. notes - 1); left segment first.
    QList<SVSSegment> splitAtSp(int index) const;
    QList<SVSSegment> splitAtBr(int index) const;
    QList<SVSSegment> splitAtNote(int index) const;

    void trimStartSp();
    void trimEndSp();
    void trimEndBr();

private:
    QList<SVSNote> m_notes;
    SVSSegmentEnd m_end;
};
