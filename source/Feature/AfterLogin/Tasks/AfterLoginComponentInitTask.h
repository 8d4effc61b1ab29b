#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// Starts the user's avatar download (not waited for) and finishes at once. GUI thread only.
class AfterLoginComponentInitTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginComponentInitTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

public:
    void worker();
};
