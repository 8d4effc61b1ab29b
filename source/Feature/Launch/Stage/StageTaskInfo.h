#pragma once

#include <QString>

// The shapes of the three records a stage task reports with. Each pipeline derives its own
// named records from these, so that a task of one pipeline cannot report into another.
// Plain copyable values, usable across queued connections.

struct StageTaskErrorInfo
{
    StageTaskErrorInfo() = default;
    StageTaskErrorInfo(qint32 code, QString message)
        : code(code)
        , message(std::move(message))
    { }

    // Chosen by the task; logged only.
    qint32 code = 0;
    // Title of the pause alert and the analytics "fail_reason".
    QString message;
};

struct StageTaskFinishInfo
{
    StageTaskFinishInfo() = default;
    explicit StageTaskFinishInfo(QString message)
        : message(std::move(message))
    { }

    QString message;
};

struct StageTaskProgressInfo
{
    StageTaskProgressInfo() = default;
    StageTaskProgressInfo(float progress, QString message)
        : progress(progress)
        , message(std::move(message))
    { }

    // Fraction done, 0 to 1; logged only.
    float progress = 0.0f;
    QString message;
};
