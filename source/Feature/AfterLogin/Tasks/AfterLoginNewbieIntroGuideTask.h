#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// Shows the intro guide to a user who has not confirmed it, with the loading dialog hidden
// meanwhile; finishes once the guide is done, at once for a user who has seen it. GUI thread only.
class AfterLoginNewbieIntroGuideTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginNewbieIntroGuideTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

    // The user closed the guide at its end.
    void onNewbieGuideFinished();
};
