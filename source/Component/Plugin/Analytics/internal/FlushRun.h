#pragma once

#include <QRunnable>

#include "Platform/Analytics/Sdk.h"

// One flush of the analytics client on a pool thread; deletes itself when done.
// Runs on a pool thread.
class FlushRun : public QRunnable
{
public:
    FlushRun() { setAutoDelete(true); }

    void run() override { sensors_analytics::Sdk::Flush(); }
};
