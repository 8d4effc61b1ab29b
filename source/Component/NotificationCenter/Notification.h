#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// One event handed to the observers of a name; a plain value that travels through signal
// connections of any kind. Any thread (a value; the center itself is GUI thread only).
struct Notification
{
    QObject *sender = nullptr; // the poster's sender; every poster passes null
    QString name;
    QVariant payload;
};

Q_DECLARE_METATYPE(Notification)
