#pragma once

#include <QString>

#include <atomic>
#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/TempoDetectData.h"

// A pattern of an audio track playing an audio file: path, gain in decibels, the state of
// loading the file into the engine, and the file's tempo detection data (times in seconds
// from the pattern start). GUI thread only, except the load status, which the audio model's
// workers read.
class AudioPattern : public BasePattern
{
public:
    explicit AudioPattern(const std::shared_ptr<AudioPatternInfo> &info);
    ~AudioPattern() override;

    // The file name without folders and without its last extension.
    QString defaultName() const override;
    // An AudioPatternInfo with the beat analysis (derived tempos are not stored).
    std::shared_ptr<PatternInfo> info() const override;

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    float gain() const { return m_gain; }
    void setGain(float gain) { m_gain = gain; }

    void setLoadStatus(bool loaded, bool succeeded);
    bool loaded() const { return m_loaded; }
    bool loadSuccess() const { return m_loaded && m_loadSucceeded; }
    bool loadFailed() const { return m_loaded && !m_loadSucceeded; }

    TempoDetectData tempoAnalyseData() const { return m_tempoDetectData; }
    // Taken over as it is; nothing is recomputed.
    void setTempoDetectData(const TempoDetectData &data) { m_tempoDetectData = data; }
    // The analysed range meets the clip (touching ends count); false without analysis.
    bool isTempoDetectDataInClipRange() const;

private:
    QString m_path;
    float m_gain = 0.0f;
    std::atomic<bool> m_loaded {false};
    std::atomic<bool> m_loadSucceeded {false};
    TempoDetectData m_tempoDetectData;
};
