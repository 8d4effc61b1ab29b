#pragma once

#include <QHash>

#include <memory>
#include <optional>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

class AiPluginTaskTempoDetectAttempt;
class AudioPattern;

// The queue of tempo detections, with the attempt last scheduled for each pattern. GUI
// thread only.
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
    // A null attempt or one without a pattern is ignored.
    void scheduleAttempt(const std::shared_ptr<AiPluginTaskTempoDetectAttempt> &attempt);
    // The status of the pattern's recorded attempt; none once it finished or was cancelled.
    std::optional<AiPluginTaskBaseAttempt::Status> attemptStatusForPattern(
        const std::shared_ptr<AudioPattern> &pattern) const;

signals:
    void tempoDetectFinishedForPattern(const std::shared_ptr<AudioPattern> &pattern);
    void tempoDetectCancelledForPattern(const std::shared_ptr<AudioPattern> &pattern);
    // After either of the two above.
    void tempoDetectEndForPattern(const std::shared_ptr<AudioPattern> &pattern);

protected:
    void onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt) override;
    void onAttemptFinished(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success,
        const QString &msg) override;

private:
    // The pattern of an ended attempt, its record dropped when it is still the recorded one.
    std::shared_ptr<AudioPattern> forgetAttempt(
        const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt);

    QHash<std::shared_ptr<AudioPattern>, std::shared_ptr<AiPluginTaskTempoDetectAttempt>>
        m_patternAttempts;
};
