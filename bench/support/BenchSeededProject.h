/*
 * Builds a large ProjectInfo in memory, with one generator passed by reference through every
 * random step. Each track draws its note pitches first, then its curves one after another, and the
 * next track goes on from there. The order and number of draws are therefore part of the data: an
 * added, dropped or moved draw changes everything drawn after it. Positions, names and vibratos
 * come from the loop counters alone.
 */
#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/Language.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/VibratoInfo.h"

// The seeded project of the project-file benchmarks: the same record on every run. Any
// thread.
namespace BenchSeededProject {

constexpr int kTracks = 16;
constexpr int kPatternTicks = 57600; // a minute at 120 bpm
constexpr int kNotesPerTrack = 625; // 10,000 notes in all
// Equals the number of wholeCurve calls per track in seededProject and has to change with them: 16
// * 11 * 57600 = 10,137,600 values.
constexpr int kCurvesPerTrack = 11;
constexpr quint32 kSeed = 20261217;

// Starts midway between the bounds and moves by at most a fiftieth of the range per value, with
// one draw each: for -100 to 100 it starts from 0 and moves by up to 4. A count of 0 draws
// nothing.
inline QList<float> randomWalk(QRandomGenerator &random, int count, float low, float high)
{
    QList<float> values(count);
    float value = (low + high) / 2.0f;
    const float step = (high - low) / 50.0f;
    for (int i = 0; i < count; ++i) {
        value += float(random.generateDouble() * 2.0 - 1.0) * step;
        // Clamped before it is stored, so the next step starts from the bound and not from beyond
        // it.
        value = qBound(low, value, high);
        values[i] = value;
    }
    return values;
}

inline DataParamList wholeCurve(QRandomGenerator &random, float low, float high)
{
    return {std::make_shared<DataParamInfo>(0, randomWalk(random, kPatternTicks, low, high))};
}

// 16 sing tracks of a minute, 10,000 notes, the pitch offset and every curve over every tick:
// about 10^7 curve values.
inline ProjectInfo seededProject()
{
    QRandomGenerator random(kSeed);
    ProjectInfo info;
    info.duration = kPatternTicks + 3840;
    info.beatsPerBar = 4;
    info.trackCells = 2147483646;
    info.pianoCells = 2147483646;
    info.loopEnd = 7680;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.master = std::make_shared<MasterInfo>(0.0f);
    // Integer division: 57600 / 625 gives 92, so the notes touch end to end and the last ends at
    // 57500, 100 ticks before the pattern does.
    const int noteTicks = kPatternTicks / kNotesPerTrack;
    for (int t = 0; t < kTracks; ++t) {
        QList<std::shared_ptr<SingNoteInfo>> notes;
        notes.reserve(kNotesPerTrack);
        for (int n = 0; n < kNotesPerTrack; ++n) {
            // Pitches run from 55 to 74, as the bound of 20 is exclusive.
            notes.append(std::make_shared<SingNoteInfo>(n * noteTicks, noteTicks,
                55 + int(random.bounded(20)), QStringLiteral("啦"), Syllable(),
                LanguageNS::Language::CHN, QList<int> {20}, QList<int>(),
                n % 4 == 0 ? std::make_shared<VibratoInfo>() : nullptr, 0));
        }
        ParametersInfo parameters;
        parameters.pitchDelta = wholeCurve(random, -100.0f, 100.0f);
        parameters.energy = wholeCurve(random, 0.0f, 1.0f);
        parameters.tension = wholeCurve(random, 0.0f, 1.0f);
        parameters.breathiness = wholeCurve(random, 0.0f, 1.0f);
        parameters.falsetto = wholeCurve(random, 0.0f, 1.0f);
        parameters.gender = wholeCurve(random, -1.0f, 1.0f);
        parameters.realEnergy = wholeCurve(random, 0.0f, 1.0f);
        parameters.realTension = wholeCurve(random, 0.0f, 1.0f);
        parameters.realBreathiness = wholeCurve(random, 0.0f, 1.0f);
        parameters.realFalsetto = wholeCurve(random, 0.0f, 1.0f);
        parameters.vuv = wholeCurve(random, 0.0f, 1.0f);
        auto pattern = std::make_shared<SingPatternInfo>(QStringLiteral("p%1").arg(t), 1920,
            kPatternTicks, 0, kPatternTicks, true, notes, parameters);
        info.tracks.append(std::make_shared<SingTrackInfo>(QStringLiteral("track %1").arg(t),
            QStringLiteral("#00A0E9"), 0.0f, 0.0f, false, false, false, false, 0, SingerMixInfo(),
            LanguageNS::Language::CHN, QList<std::shared_ptr<SingPatternInfo>> {pattern}));
    }
    return info;
}

} // namespace BenchSeededProject
