#include "Feature/Login/Fetchers/LoginCapchaCodeCrypto.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

#include "Base/Core/Network/ServerEndpoints.h"

void LoginCapchaCodeCrypto::fillSecret(QJsonObject &params)
{
    std::array<quint32, 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray nonce = QByteArray(reinterpret_cast<const char *>(words.data()),
        static_cast<qsizetype>(words.size() * sizeof(quint32)))
                                 .toHex();
    params.remove(QStringLiteral("sign"));
    params.insert(QStringLiteral("ts"), QString::number(QDateTime::currentSecsSinceEpoch()));
    params.insert(QStringLiteral("nonce"), QString::fromLatin1(nonce));
    params.insert(QStringLiteral("sign"),
        QString::fromLatin1(sign(ServerEndpoints::smsSignKey(), canonicalText(params))));
}

QByteArray LoginCapchaCodeCrypto::canonicalText(const QJsonObject &params)
{
    QStringList keys = params.keys();
    keys.removeAll(QStringLiteral("sign"));
    keys.sort();
    QStringList pairs;
    for (const QString &key : keys)
        pairs.append(key + QLatin1Char('=') + params.value(key).toVariant().toString());
    return pairs.join(QLatin1Char('&')).toUtf8();
}

QByteArray LoginCapchaCodeCrypto::sign(const QByteArray &key, const QByteArray &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char *>(text.constData()),
            static_cast<size_t>(text.size()), digest, &length))
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest), static_cast<int>(length)).toHex();
}
