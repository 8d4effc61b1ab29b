#pragma once

#include "Component/Project/SingNoteGroup.h"

// One note group of a sing pattern with its times in seconds on the project timeline,
// read through the live tempo map at each call. A value; GUI thread only.
class SVSNote
{
public:
    explicit SVSNote(const SingNoteGroup &group);

    double startTime() const;
    double endTime() const;
    double durationTime() const;
    bool hasBreath() const;
    // Where the breath before the first note starts; the start time when there is none.
    double brStartTime() const;
    double brLength() const;

    // The same set of note objects.
    bool equals(const SVSNote &other) const;
    bool operator==(const SVSNote &other) const { return equals(other); }

    const SingNoteGroup &group() const { return m_noteGroup; }

private:
    SingNoteGroup m_noteGroup;
};
