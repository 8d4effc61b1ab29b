#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Records product analytics events. Until the analytics service is set up, events go
// nowhere but a debug log line. GUI thread only.
class AnalyticsPlugin
{
public:
    // Records the event with its properties; an empty name is ignored. Never fails
    // towards the caller.
    static void event(const QString &name, const QHash<QString, QVariant> &properties);
};
