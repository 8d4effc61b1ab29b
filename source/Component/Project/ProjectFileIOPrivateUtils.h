#pragma once

#include <QList>

#include <memory>

struct SingNoteInfo;

// Helpers the project file reader and writer share with the note exporters.
// Any thread (the notes given must not be used elsewhere meanwhile).
namespace ProjectFileIO::Private::Utils {

// Drops notes shorter than 15 ticks and makes every tenuto note ("-") continue the note
// before it without gap or overlap (a list that starts with one gets its language's default
// lyric there). Notes are expected sorted by start. The kept records are changed in place;
// the returned list is the repaired one. changed tells whether anything was altered or
// dropped.
QList<std::shared_ptr<SingNoteInfo>> sanitizeNoteInfoList(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, bool &changed);

} // namespace ProjectFileIO::Private::Utils
