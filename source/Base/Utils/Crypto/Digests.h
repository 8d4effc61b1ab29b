#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Unkeyed digests as raw bytes over the three forms text reaches us in; a QString is taken as
// its UTF-8 bytes. Any thread.
QByteArray md5Digest(const std::string &data); // 16 bytes
QByteArray md5Digest(const QString &text);
QByteArray md5Digest(const QByteArray &data);

QByteArray sha256Digest(const std::string &data); // 32 bytes
QByteArray sha256Digest(const QString &text);
QByteArray sha256Digest(const QByteArray &data);

// BLAKE2s-256 with zero salt and personalisation, which is the plain unkeyed digest.
QByteArray blake2sSaltedDigest(const std::string &data); // 32 bytes
QByteArray blake2sSaltedDigest(const QString &text);
QByteArray blake2sSaltedDigest(const QByteArray &data);

QByteArray blake2bDigest(const std::string &data); // 16 bytes (BLAKE2b-128)
QByteArray blake2bDigest(const QString &text);
QByteArray blake2bDigest(const QByteArray &data);
