#pragma once

#include <QByteArray>
#include <QJsonObject>

// Signs the SMS-code request so that the server sends codes only to this program:
// "ts" (seconds since the epoch), "nonce" (32 random hex digits) and "sign", the lower-case
// hex HMAC-SHA256 under the configured key (ServerEndpoints::smsSignKey) of the canonical
// text: every parameter but "sign", sorted by key, as "key=value" joined by "&".
// Any thread.
class LoginCapchaCodeCrypto
{
public:
    // Adds the three fields to params, which already holds "phone".
    static void fillSecret(QJsonObject &params);

    static QByteArray canonicalText(const QJsonObject &params);
    // Empty when the digest fails.
    static QByteArray sign(const QByteArray &key, const QByteArray &text);
};
