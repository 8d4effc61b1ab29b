#pragma once

#include <QList>
#include <QPair>

#include <memory>

#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoInfoS.h"

// The beat analysis of an audio pattern's audio and the tempos derived from it whenever
// the analysis changes: tempo segments in seconds (multi tempos), the same as tempo
// records in ticks (tick multi tempos) and one overall tempo (single tempo). Copies carry
// the derived results as they are. GUI thread only (a value: any thread that owns it).
class TempoDetectData
{
public:
    TempoDetectData() = default;
    explicit TempoDetectData(const BeatAnalyseData &rawData);
    TempoDetectData(const TempoDetectData &other);
    TempoDetectData &operator=(const TempoDetectData &other);

    void setRawData(const BeatAnalyseData &rawData);
    // Empties the analysis and every derived result.
    void clear();
    BeatAnalyseData rawData() const { return m_rawData; }
    bool isEmpty() const { return m_rawData.isEmpty(); }

    // Equal analyses; derived results are not compared.
    bool operator==(const TempoDetectData &other) const;
    bool operator!=(const TempoDetectData &other) const { return !(*this == other); }

    const QList<TempoInfoS> &calculatedMultiTempos() const { return m_multiTempos; }
    double calculatedSingleTempo() const { return m_singleTempo; }
    // New tempo records, the first at tickOffset.
    QList<std::shared_ptr<TempoInfo>> calculatedTickMultiTempos(int tickOffset) const;

    // Derives every result again from the analysis.
    void update();

private:
    void updateBeatLengths();
    void updateCalculatedMultiTempos();
    void updateCalculatedTickMultiTempos();
    void updateCalculatedSingleTempo();

    BeatAnalyseData m_rawData;
    // (beat time, time to the next beat) per consecutive pair of beats.
    QList<QPair<double, double>> m_beatLengths;
    QList<TempoInfoS> m_multiTempos;
    QList<TempoInfo> m_tickMultiTempos;
    double m_singleTempo = 0.0;
};
