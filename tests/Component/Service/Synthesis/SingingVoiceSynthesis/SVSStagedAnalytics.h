#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Switches the analytics service on without a sink for its lifetime, so that every event
// stays in the staging file of the current home, where the test reads it back.
// GUI thread only; the home must already be a temporary one.
class SVSStagedAnalytics
{
public:
    SVSStagedAnalytics();
    ~SVSStagedAnalytics();
    SVSStagedAnalytics(const SVSStagedAnalytics &) = delete;
    SVSStagedAnalytics &operator=(const SVSStagedAnalytics &) = delete;

    bool isOn() const { return m_on; }
    // The "properties" of each staged event of that name, oldest first.
    QList<QJsonObject> events(const QString &name) const;
    // The names of all staged events, oldest first.
    QStringList names() const;

private:
    QList<QJsonObject> records() const;

    bool m_on = false;
};
