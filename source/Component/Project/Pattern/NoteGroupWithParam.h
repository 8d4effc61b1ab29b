#pragma once

#include <QList>

#include "Component/Project/MetaParameters.h"

class SingNoteGroup;

// The curve values under one note group, part by part (breath, each head consonant, the
// vowel, each tail consonant), kept across a change of the group's timing so that they can
// follow the parts to their new boundaries. A value: it holds copies of the values and no
// reference to the pattern, which it reaches through the group passed to each call.
// Positions are layer indices (ticks from the pattern start). GUI thread only.
class NoteGroupWithParam
{
public:
    NoteGroupWithParam() = default;
    // The right bound is taken for symmetry with apply and does not matter here.
    NoteGroupWithParam(int leftBound, const SingNoteGroup &group, int rightBound);

    // Part boundaries of the group as it is timed now: the first part's start (never after
    // the first head consonant), each head consonant's start, the group start, each tail
    // consonant's start and the tail end. Two neighbouring parts share their boundary.
    static QList<int> cut(int leftBound, const SingNoteGroup &group, int rightBound);

    // Appends all eleven layers of every part, read from the group's pattern.
    void storeParams(const SingNoteGroup &group);
    // Writes each stored part, stretched, onto the group's new parts in order; a part
    // that is empty before or after is skipped, and nothing is written when the group's
    // consonant counts changed since the positions were cut.
    void apply(int leftBound, const SingNoteGroup &group, int rightBound) const;

    const QList<int> &positions() const { return m_positions; }
    const QList<MetaParameters> &params() const { return m_params; }
    int vowelParamLength() const { return m_vowelParamLength; }

    // The first group's start tick, then each group's vowel length (group start to its
    // effective tail consonant begin, at least 0). Groups in pattern order, at least one.
    static QList<double> noteGroupVowelLengths(const QList<SingNoteGroup> &groups);

private:
    QList<int> m_positions;
    QList<MetaParameters> m_params;
    int m_vowelParamLength = 0;
};
