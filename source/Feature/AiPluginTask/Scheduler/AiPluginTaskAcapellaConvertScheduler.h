#pragma once

#include <memory>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"

class AiPluginTaskAcapellaConvertAttempt;

// The queue of dry-vocal conversions. GUI thread only.
class AiPluginTaskAcapellaConvertScheduler : public AiPluginTaskBaseScheduler
{
    Q_OBJECT

public:
    // Null during teardown.
    static AiPluginTaskAcapellaConvertScheduler *instance();

    explicit AiPluginTaskAcapellaConvertScheduler(QObject *parent = nullptr);
    ~AiPluginTaskAcapellaConvertScheduler() override;

    // A fresh attempt on the alive arrangement state; not queued.
    std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> createBlankAttempt() const;
    // Bootstraps the filled attempt, then queues it.
    void scheduleAttempt(const std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> &attempt);
};
