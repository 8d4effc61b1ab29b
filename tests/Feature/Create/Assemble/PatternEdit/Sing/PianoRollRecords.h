#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"

// Snapshots of a pattern's notes for the piano roll tests: as text to compare with a
// written-out result, and as values to compare with an earlier snapshot or edit by field.
namespace PianoRollRecords {

// Lengths as "40,30".
inline QString lengthList(const QList<int> &lengths)
{
    QStringList parts;
    for (int length : lengths)
        parts << QString::number(length);
    return parts.join(QLatin1Char(','));
}

// One note as "pos+dur pPitch lyric h[head lengths] t[tail lengths]", with afterLyric put
// right after the lyric.
inline QString noteLine(const SingNote &n, const QString &afterLyric = QString())
{
    return QStringLiteral("%1+%2 p%3 %4%5 h[%6] t[%7]")
        .arg(n.pos())
        .arg(n.dur())
        .arg(n.pitch())
        .arg(n.lyric(), afterLyric, lengthList(n.headConsonants()), lengthList(n.tailConsonants()));
}

// One note as the pattern stores it.
struct NoteRecord
{
    int pos;
    int dur;
    int pitch;
    QString lyric;
    QList<int> head;
    QList<int> tail;
    LanguageNS::Language language;
    // Left out of a written-out record: no syllable, no breath.
    QString syllable = {};
    int brLen = 0;
    bool operator==(const NoteRecord &o) const
    {
        return pos == o.pos && dur == o.dur && pitch == o.pitch && lyric == o.lyric
            && head == o.head && tail == o.tail && language == o.language && syllable == o.syllable
            && brLen == o.brLen;
    }
};

inline NoteRecord recordOf(const SingNote &n)
{
    return {n.pos(), n.dur(), n.pitch(), n.lyric(), n.headConsonants(), n.tailConsonants(),
        n.language(), n.syllable().toString(), n.brLen()};
}

// The pattern's length and its notes in order.
struct PatternRecord
{
    int dur = 0;
    QList<NoteRecord> notes;
    bool operator==(const PatternRecord &o) const { return dur == o.dur && notes == o.notes; }
};

inline PatternRecord recordOf(const SingPattern &pattern)
{
    PatternRecord r;
    r.dur = pattern.dur();
    for (const auto &n : pattern.notes())
        r.notes.append(recordOf(*n));
    return r;
}

inline std::ostream &operator<<(std::ostream &os, const NoteRecord &n)
{
    return os << "[" << n.pos << "+" << n.dur << " p" << n.pitch << " '" << n.lyric.toStdString()
              << "' h" << lengthList(n.head).toStdString() << " t"
              << lengthList(n.tail).toStdString() << " lang" << int(n.language) << " syl'"
              << n.syllable.toStdString() << "' br" << n.brLen << "]";
}

inline std::ostream &operator<<(std::ostream &os, const PatternRecord &r)
{
    os << "dur " << r.dur << ":";
    for (const NoteRecord &n : r.notes)
        os << " " << n;
    return os;
}

} // namespace PianoRollRecords
