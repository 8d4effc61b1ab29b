#pragma once

#include <QByteArray>

#include <sodium.h>

namespace qovtest {

// Tests play the publisher, and strangers, with keys made on the spot: the real secret key
// never leaves the release machine.
struct KeyPair
{
    QByteArray publicKey;
    QByteArray secretKey;
};

inline KeyPair makeKeyPair()
{
    KeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

// A detached signature, as the publisher ships it beside a program.
inline QByteArray sign(const QByteArray &message, const QByteArray &secretKey)
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()),
        static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

} // namespace qovtest
