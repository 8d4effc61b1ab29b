/*
 * Copies a note's values out of its record; a null record leaves them as they were, 0 in a new
 * note.
 */
#include "Component/Project/BaseNote.h"

BaseNote::BaseNote(const std::shared_ptr<NoteInfo> &info)
{
    setInfo(info);
}

void BaseNote::setInfo(const std::shared_ptr<NoteInfo> &info)
{
    if (!info)
        return;
    m_pos = info->pos;
    m_dur = info->dur;
    m_pitch = info->pitch;
}
