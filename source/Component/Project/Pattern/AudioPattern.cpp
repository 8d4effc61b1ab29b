/*
 * Carries an audio pattern's path, gain and beat analysis between its record and the live object,
 * while BasePattern handles the common fields. Load status is not written to the record, so a new
 * pattern starts as not loaded.
 */
#include "Component/Project/Pattern/AudioPattern.h"

#include <QFileInfo>

AudioPattern::AudioPattern(const std::shared_ptr<AudioPatternInfo> &info)
    : BasePattern(info)
{
    if (!info)
        return;
    m_path = info->path;
    m_gain = info->gain;
    m_tempoDetectData = TempoDetectData(info->analysedBeat);
}

AudioPattern::~AudioPattern() = default;

QString AudioPattern::defaultName() const
{
    return QFileInfo(m_path).completeBaseName();
}

std::shared_ptr<PatternInfo> AudioPattern::info() const
{
    auto record = AudioPatternInfo::constructEmpty();
    fillMetaInfo(record);
    record->path = m_path;
    record->gain = m_gain;
    record->analysedBeat = m_tempoDetectData.rawData();
    return record;
}

void AudioPattern::setLoadStatus(bool loaded, bool succeeded)
{
    // Success first: a reader never sees a fresh success as a failure's end state.
    m_loadSucceeded = succeeded;
    m_loaded = loaded;
}

bool AudioPattern::isTempoDetectDataInClipRange() const
{
    if (m_tempoDetectData.isEmpty())
        return false;
    const BeatAnalyseData raw = m_tempoDetectData.rawData();
    // Written as a negated comparison so that a NaN on either side also answers false.
    if (!(raw.offset + raw.length >= clipBeginSec()))
        return false;
    return raw.offset <= clipEndSec();
}
