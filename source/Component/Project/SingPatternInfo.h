#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "Component/Project/EnableSharedCreate.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/SingNoteInfo.h"

class QRandomGenerator;

// The record of a sing pattern: its notes in time order and its curves. Any thread; a
// record is not shared between threads while it changes.
struct SingPatternInfo : public PatternInfo, public EnableSharedCreate<SingPatternInfo>
{
    SingPatternInfo() = default;
    SingPatternInfo(const QString &name, int pos, int dur, int clipPos, int clipDur, bool enabled,
        const QList<std::shared_ptr<SingNoteInfo>> &notes, const ParametersInfo &parameters);
    // Clip 0 .. dur, enabled, no notes, empty curves.
    SingPatternInfo(int pos, int dur);

    static std::shared_ptr<SingPatternInfo> constructEmpty() { return make_shared(); }

    // Origin pitch: the note-based pitch a pitch offset curve is relative to.
    // The tick halfway between note index's end and the next note's start; the pattern
    // length for the last note, 0 for index -1 (and for an index outside the notes).
    float noteMwithNext(int index) const;
    // The mean pitch of note index and the one before (its own pitch for index 0).
    float pitchMwithLast(int index) const;
    // The mean pitch of note index and the one after (its own pitch for the last note).
    float pitchMwithNext(int index) const;
    // The origin pitch at each frame time (seconds, ascending): the note pitches with a
    // half-sine transition within 0.06 s around each boundary between notes. tickToTime
    // converts a project tick to seconds and must be callable when there are notes.
    QList<float> getOriginPitch(
        const QList<float> &frameTimes, const std::function<double(double)> &tickToTime) const;

    // Double-track randomisation, reproducible per seed (its low 32 bits) and amounts:
    // note boundaries and consonant lengths move by up to timeRange ticks, anchor pitches
    // by up to pitchRange, the pitch offset curve is scaled and shifted and the gender
    // curve drifts, along random control points pointInterval ticks apart. Doubled notes
    // keep a position of at least 0 and a length of at least 15 ticks. Changes this record
    // and the note and segment records it holds. A pointInterval that is not positive
    // changes nothing.
    void doubleRandom(quint64 seed, double pointInterval, double pitchRange,
        double pitchScalePercent, double timeRange, double genderRange);

    // Draws of the seeded randomisations (this record's and the live pattern's), so that
    // both spend the generator alike. r = 2u - 1, uniform in [-1, 1).
    static double signedDraw(QRandomGenerator &generator);
    // The polyline through one control point every pointInterval ticks (positive), each
    // at base + r * amount, sampled at 0 .. count - 1 and extended beyond its ends. Draws
    // one r per control point, trunc(count / pointInterval + 1) of them, even when amount
    // is 0.
    static QList<double> randomCurve(QRandomGenerator &generator, qsizetype count,
        double pointInterval, double base, double amount);
    // Adds a random curve of that amplitude to each segment's values, segment by segment.
    static void addRandomOffset(QRandomGenerator &generator, const DataParamList &segments,
        double pointInterval, double amount);

    QList<std::shared_ptr<SingNoteInfo>> notes;
    ParametersInfo parameters;
};
