#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QPair>
#include <QString>

// The headers of a storage request signed by hand, as the stand-in's storage protocol reads
// them: the digest is of digestOf, the signature over signedVerb and the path.
inline QList<QPair<QByteArray, QByteArray>> signedStorageHeaders(const QByteArray &signedVerb,
    const QString &path, const QByteArray &digestOf, const QByteArray &accessKey,
    const QByteArray &secret, const QByteArray &securityToken, const QByteArray &date)
{
    const QByteArray digest
        = QCryptographicHash::hash(digestOf, QCryptographicHash::Sha256).toHex();
    const QByteArray signature = QMessageAuthenticationCode::hash(
        signedVerb + '\n' + path.toUtf8() + '\n' + digest + '\n' + date + '\n' + securityToken,
        secret, QCryptographicHash::Sha256)
                                     .toHex();
    return {{"x-qov-date", date}, {"x-qov-security-token", securityToken},
        {"x-qov-content-sha256", digest},
        {"Authorization", "QOV-HMAC-SHA256 Credential=" + accessKey + ",Signature=" + signature}};
}
