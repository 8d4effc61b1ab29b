#pragma once

#include <QString>

// The naming of tracks and patterns: a raw name the user typed (maybe empty) and a
// default name made from context. GUI thread only.
class IName
{
public:
    virtual QString rawName() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual QString defaultName() const = 0;
    virtual ~IName() = default;

    // The raw name, or the default name when the raw name is empty.
    QString name() const;
};
