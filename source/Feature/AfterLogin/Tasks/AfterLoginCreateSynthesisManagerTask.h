#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// The synthesis back end needs nothing at this point: finishes at once. GUI thread only.
class AfterLoginCreateSynthesisManagerTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginCreateSynthesisManagerTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

public:
    void worker();
};
