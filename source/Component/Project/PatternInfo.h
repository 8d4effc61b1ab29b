#pragma once

#include <QString>

// The abstract record of a pattern: name, start tick in the project, length, the clip
// window (relative to the pattern start) and the enabled flag. Any thread.
struct PatternInfo
{
    PatternInfo() = default;
    PatternInfo(const QString &name, int pos, int dur, int clipPos, int clipDur, bool enabled);
    virtual ~PatternInfo() = 0;

    QString name;
    int pos = 0;
    int dur = 0;
    int clipPos = 0;
    int clipDur = 0;
    bool enabled = true;
};
