#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "Component/Service/Synthesis/SynthesisNetworkReply.h"

// Reads the body of an AI-server reply. Any thread.
namespace SynthesisReplyReader {

struct Outcome
{
    QJsonObject object; // the whole reply object; empty when the body is no JSON object
    SynthesisNetworkReply reply;
};

// An empty body is code 0 with emptyBodyMessage; otherwise "code" decides (0 when missing
// or no number): 200 is success with costTimeMs, anything else carries "error" or
// unknownErrorMessage.
Outcome read(const QByteArray &body, qint64 costTimeMs, const QString &emptyBodyMessage,
    const QString &unknownErrorMessage);

} // namespace SynthesisReplyReader
