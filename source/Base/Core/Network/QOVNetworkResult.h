#pragma once

#include <QMetaType>
#include <QNetworkReply>
#include <QString>

// The outcome of one network task: the reply's error code and text; NoError with an empty
// text on success. Registered with the meta-type system so it travels in queued signals.
// Any thread.
struct QOVNetworkResult
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;

    bool operator==(const QOVNetworkResult &other) const
    {
        return error == other.error && errorString == other.errorString;
    }
    bool operator!=(const QOVNetworkResult &other) const { return !(*this == other); }

    // Registers the type once; returns its meta-type id.
    static int registerMetaType();
};

Q_DECLARE_METATYPE(QOVNetworkResult)
