/*
 * Derives duration and breath length by subtracting positions the note group is asked for anew, so
 * this class stores no times.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSNote.h"

SVSNote::SVSNote(const SingNoteGroup &group)
    : m_noteGroup(group)
{ }

double SVSNote::startTime() const
{
    return m_noteGroup.globalTimeBegin();
}

double SVSNote::endTime() const
{
    return m_noteGroup.globalTimeEnd();
}

double SVSNote::durationTime() const
{
    return endTime() - startTime();
}

bool SVSNote::hasBreath() const
{
    return m_noteGroup.brLen() > 0;
}

double SVSNote::brStartTime() const
{
    return hasBreath() ? m_noteGroup.globalBrTimePos() : startTime();
}

// Zero without a breath, because brStartTime() then falls back to the start time.
double SVSNote::brLength() const
{
    return startTime() - brStartTime();
}

bool SVSNote::equals(const SVSNote &other) const
{
    return m_noteGroup.equals(other.m_noteGroup.notes());
}
