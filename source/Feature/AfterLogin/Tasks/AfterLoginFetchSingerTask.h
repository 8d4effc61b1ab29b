#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// Fetches the singer data unless every registry is filled already; a failing stage fails
// the task with its code and text. GUI thread only.
class AfterLoginFetchSingerTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginFetchSingerTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

public:
    // The shared body of start() and retry().
    void handle();
};
