#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The reply envelope of the AI-service task routes: {"data", "code", "error", "timestamp"}.
// Any thread.
struct SynthesisNetworkResult
{
    QJsonObject data;
    int code = 0;
    QString error;
    qint64 timestamp = 0;

    // Reads an envelope. On failure returns an empty result and sets error; on success
    // leaves error as it was. All four keys must be present; a value of the wrong kind reads
    // as empty (data, error) or 0 (code, timestamp).
    static SynthesisNetworkResult fromBytes(const QByteArray &body, QString &error);

    bool operator==(const SynthesisNetworkResult &other) const
    {
        return data == other.data && code == other.code && error == other.error
            && timestamp == other.timestamp;
    }
    bool operator!=(const SynthesisNetworkResult &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(SynthesisNetworkResult)
