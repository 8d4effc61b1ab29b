#pragma once

#include <QPointer>
#include <QString>

#include <memory>

#include "Component/Project/BeatAnalyseData.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

class AudioPattern;
class AudioPatternEditState;

// The tempo detection of a span of an audio pattern's audio. Filled by the audio editor,
// then scheduled. This build has no detection service: a running attempt waits until the
// job reports through processResult or the attempt is cancelled. GUI thread only.
class AiPluginTaskTempoDetectAttempt : public AiPluginTaskBaseAttempt
{
    Q_OBJECT

public:
    AiPluginTaskTempoDetectAttempt(const QUuid &id, AudioPatternEditState *state);
    ~AiPluginTaskTempoDetectAttempt() override;

    // Null once the editor state is gone.
    AudioPatternEditState *state() const { return m_state; }
    std::shared_ptr<AudioPattern> pattern() const { return m_pattern; }
    void setPattern(const std::shared_ptr<AudioPattern> &pattern) { m_pattern = pattern; }
    // The span to analyse, in seconds from the pattern start.
    double offset() const { return m_offset; }
    void setOffset(double seconds) { m_offset = seconds; }
    double len() const { return m_len; }
    void setLen(double seconds) { m_len = seconds; }

    // The analysis the job delivered; empty until it finished with success.
    BeatAnalyseData result() const { return m_result; }
    // The job's end while running: success with its analysis, or failure with the text the
    // user sees. Anything but a running attempt is refused (false).
    bool processResult(bool success, const QString &msg, const BeatAnalyseData &result = {});

    QString uiTitile() const override;
    bool isPauseSupported() const override { return false; }

protected:
    void onCancel() override;
    void onRun() override;

private:
    QPointer<AudioPatternEditState> m_state;
    std::shared_ptr<AudioPattern> m_pattern;
    double m_offset = 0.0;
    double m_len = 0.0;
    BeatAnalyseData m_result;
};
