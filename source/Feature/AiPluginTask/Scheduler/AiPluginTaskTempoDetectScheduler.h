#pragma once

#include <QHash>

#include <memory>
#include <optional>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

class AiPluginTaskTempoDetectAttempt;
class AudioPattern;

// The queue of tempo detections, with the attempt last scheduled for each pattern (keyed by
// the pattern object) until a detection of that pattern ends. The end signals come after
// the attempt left the queue and while its record still names it. GUI thread only.
class AiPluginTaskTempoDetectScheduler : public AiPluginTaskBaseScheduler
{
    Q_OBJECT

public:
    // Null during teardown.
    static AiPluginTaskTempoDetectScheduler *instance();

    explicit AiPluginTaskTempoDetectScheduler(QObject *parent = nullptr);
    ~AiPluginTaskTempoDetectScheduler() override;

    // A fresh attempt on the live audio editor state; not queued.
    std::shared_ptr<AiPluginTaskTempoDetectAttempt> createBlankAttempt() const;
    // Bootstraps the filled attempt, records it as its pattern's attempt, then queues it.
    // A null attempt or one without a pattern is refused untouched.
    void scheduleAttempt(const std::shared_ptr<AiPluginTaskTempoDetectAttempt> &attempt);
    // The pattern's recorded attempt; null when it has none.
    std::shared_ptr<AiPluginTaskTempoDetectAttempt> attemptForPattern(
        const std::shared_ptr<AudioPattern> &pattern) const;
    // The status of the pattern's recorded attempt; none without a record.
    std::optional<AiPluginTaskBaseAttempt::Status> attemptStatusForPattern(
        const std::shared_ptr<AudioPattern> &pattern) const;
    bool isTempoDetectRunningForPattern(const std::shared_ptr<AudioPattern> &pattern) const;

signals:
    void tempoDetectCancelledForPattern(const std::shared_ptr<AudioPattern> &pattern);
    // With success or failure.
    void tempoDetectFinishedForPattern(const std::shared_ptr<AudioPattern> &pattern);
    // Within either of the two above, ahead of their other receivers.
    void tempoDetectEndForPattern(const std::shared_ptr<AudioPattern> &pattern);

protected:
    void onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt) override;
    void onAttemptFinished(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success,
        const QString &msg) override;

private:
    // Drops the pattern's record when it still names this attempt: a later attempt for the
    // same pattern keeps its own.
    void forgetAttempt(const std::shared_ptr<AiPluginTaskTempoDetectAttempt> &attempt);

    QHash<std::shared_ptr<AudioPattern>, std::shared_ptr<AiPluginTaskTempoDetectAttempt>>
        m_patternAttempts;
};
