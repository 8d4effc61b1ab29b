#pragma once

#include <QList>

#include <memory>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/Pattern/AnchorInfo.h"

using DataParamList = QList<std::shared_ptr<DataParamInfo>>;

// The curves of a sing pattern as a record: the pitch-anchor groups, then eleven curves
// kept sparse as segments (pitch offset, energy, tension, breathiness, falsetto, gender,
// the four rendered curves, voiced/unvoiced). Copies share their segment records.
// Any thread; a record is not shared between threads while it changes.
struct ParametersInfo
{
    ParametersInfo() = default;
    ParametersInfo(const QList<QList<AnchorInfo>> &anchorGroups, const DataParamList &pitchDelta,
        const DataParamList &energy, const DataParamList &tension, const DataParamList &breathiness,
        const DataParamList &falsetto, const DataParamList &gender, const DataParamList &realEnergy,
        const DataParamList &realTension, const DataParamList &realBreathiness,
        const DataParamList &realFalsetto, const DataParamList &vuv);

    // A copy with segment records of its own, so changing it leaves this record's alone.
    ParametersInfo deepCopy() const;

    // The dense curve of indexes 0 .. endIndex: every segment's values at their own ticks
    // (a later segment wins where segments overlap; ticks outside 0 .. endIndex are
    // dropped), the default everywhere else. An endIndex below 0 gives an empty curve.
    static QList<float> mergeParam(const DataParamList &segments, float defaultValue, int endIndex);
    // The same with gaps of 0.0; mask tells per index whether a segment supplied it.
    static QList<float> mergeParam(const DataParamList &segments, QList<bool> &mask, int endIndex);
    // One segment per run of set flags; a missing flag counts as clear.
    static DataParamList splitParam(const QList<float> &values, const QList<bool> &mask);
    // One segment per run of values unequal to the default (exact; NaN is always unequal).
    static DataParamList splitParam(const QList<float> &values, float defaultValue);

    QList<QList<AnchorInfo>> anchorGroups;
    DataParamList pitchDelta;
    DataParamList energy;
    DataParamList tension;
    DataParamList breathiness;
    DataParamList falsetto;
    DataParamList gender;
    DataParamList realEnergy;
    DataParamList realTension;
    DataParamList realBreathiness;
    DataParamList realFalsetto;
    DataParamList vuv;
};
