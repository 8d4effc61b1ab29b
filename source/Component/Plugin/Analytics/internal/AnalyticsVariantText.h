#pragma once

#include <QString>
#include <QVariant>

// The text form of an event property, as the viewer shows it and as the client receives
// values it has no type for. Any thread.
class AnalyticsVariantText
{
public:
    // QVariant's own text; lists, maps and other values it has no text for as compact
    // JSON, so they never arrive empty.
    static QString toText(const QVariant &value);
};
