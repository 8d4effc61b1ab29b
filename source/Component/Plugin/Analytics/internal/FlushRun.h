#pragma once

#include <QRunnable>

#include "Platform/Analytics/Sdk.h"
#include "Platform/CrashDump/CrashDumpHandler.h"

// One flush of the analytics client on a pool thread; deletes itself when done.
// Runs on a pool thread.
class FlushRun : public QRunnable
{
public:
    FlushRun() { setAutoDelete(true); }

    void run() override
    {
        CrashDumpHandler::prepareThisThread();
        sensors_analytics::Sdk::Flush();
    }
};
