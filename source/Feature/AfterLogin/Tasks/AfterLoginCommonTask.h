#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// A task whose work lies with whoever listens to execCall(); it neither finishes nor fails
// by itself. GUI thread only.
class AfterLoginCommonTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginCommonTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

Q_SIGNALS:
    void execCall();
};
