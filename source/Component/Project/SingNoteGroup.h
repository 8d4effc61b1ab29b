#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/Syllable.h"

class SingNote;
class SingPattern;

// One sung syllable: a lyric note (the head) and the tenuto notes that follow it in the
// pattern's sorted note list. Its consonants, breath, syllable, language and base pitch
// are the head note's. Where the room between two groups is too short, the consonants on
// both sides of the boundary shrink by one common ratio (the effective consonants); the
// stored lengths never change by this. A transient value: every answer is computed anew
// from the notes and the pattern. Ticks are relative to the pattern start; -1 stands for
// none. An empty group answers -1, 0 or empty lists. GUI thread only.
class SingNoteGroup
{
public:
    using NoteList = QList<std::shared_ptr<SingNote>>;

    explicit SingNoteGroup(const std::shared_ptr<SingPattern> &pattern);
    // Takes the notes as given.
    SingNoteGroup(const std::shared_ptr<SingPattern> &pattern, const NoteList &notes);

    // Total ticks of a list of consonant lengths.
    static int lengthSum(const QList<int> &lengths);

    // The group holding the note; empty when the pattern does not hold it.
    static SingNoteGroup getNoteGroupFor(
        const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note);
    // Each group with a note in [start, end] once, in order, whole even when it reaches out.
    static QList<SingNoteGroup> getNoteGroupsForRange(
        const std::shared_ptr<SingPattern> &pattern, int start, int end);
    static QList<SingNoteGroup> getNoteGroups(const std::shared_ptr<SingPattern> &pattern);
    // The group before: empty (same pattern) when there is none.
    static SingNoteGroup getPrevNoteGroup(const SingNoteGroup &group);
    static SingNoteGroup getPrevNoteGroup(
        const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note);
    // The group after: empty and without a pattern when there is none.
    static SingNoteGroup getNextNoteGroup(const SingNoteGroup &group);
    static SingNoteGroup getNextNoteGroup(
        const std::shared_ptr<SingPattern> &pattern, const std::shared_ptr<SingNote> &note);

    std::shared_ptr<SingPattern> pattern() const { return m_pattern; }
    const NoteList &notes() const { return m_notes; }
    bool isEmpty() const { return m_notes.isEmpty(); }
    // The same set of note objects, whatever the order.
    bool equals(const NoteList &notes) const;
    // A lyric head followed by touching tenuto notes (a lone lyric note needs no pattern).
    bool isValid() const;

    int pos() const;
    int endPos() const;
    int dur() const;
    int basePitch() const;
    LanguageNS::Language language() const;
    QString lyric() const;
    Syllable syllable() const;
    Syllable effectiveSyllable() const;
    bool hasConsonant() const;
    int brLen() const;
    int brPos() const;
    int effectiveBrLen() const;

    // Stored consonants (on the head note).
    QList<int> headConsonants() const;
    QList<int> tailConsonants() const;
    void setHeadConsonants(const QList<int> &lengths);
    void setTailConsonants(const QList<int> &lengths);
    int headCLen() const;
    int tailCLen() const;
    int headConsonantBegin() const;
    int tailConsonantEnd() const;
    int tailConsonantBegin() const;
    static QList<int> calculateCPos(const QList<int> &lengths, int end);
    QList<int> headConsonantsPos() const;
    QList<int> tailConsonantsPos() const;

    // The common ratio at the boundary between a previous group (prevPos < 0: none) and
    // the group after it (curPos < 0: none). curDur is not used.
    double calculateConsonantCompressRatio(int prevPos, int prevDur, const QList<int> &prevTails,
        int curPos, int curDur, const QList<int> &curHeads) const;
    // Stored lengths scaled by the ratio of their boundary, each at least 1 tick.
    QList<int> effectiveHeadConsonants() const;
    QList<int> effectiveTailConsonants() const;
    QList<int> effectiveHeadConsonantsPos() const;
    int effectiveHeadConsonantBegin() const;
    int effectiveHeadConsonantEnd() const;
    int effectiveTailConsonantEnd() const;
    int effectiveTailConsonantBegin() const;
    QList<int> effectiveTailConsonantsPos() const;

    // Seconds through the project's tempo map; "global" ones on the project time line,
    // the others from the pattern start.
    double globalTimeBegin() const;
    double globalTimeEnd() const;
    double globalBrTimePos() const;
    double timeBegin() const;
    double timeEnd() const;
    double timeDur() const;
    double brTimePos() const;
    double brTimeLen() const;
    // From the stored head consonants.
    double cTimePos() const;
    double cTimeLen() const;
    double tickToTimePatternLocal(int tick) const;
    // Rounded to the nearest tick, halves away from zero.
    int timeToTickPatternLocal(double seconds) const;
    // The length in seconds of each consonant starting at starts and ending at the next
    // start (the last at end).
    QList<double> calculateCTime(const QList<int> &starts, int end) const;
    QList<double> effectiveHeadCTimes() const;
    QList<double> effectiveTailCTimes() const;

private:
    std::shared_ptr<SingNote> head() const;
    std::shared_ptr<SingNote> last() const;
    int patternPos() const;
    double projectTime(qint64 tick) const;

    NoteList m_notes;
    std::shared_ptr<SingPattern> m_pattern;
};
