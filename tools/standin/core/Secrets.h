#pragma once

#include <QByteArray>

namespace standin {

// bytes random bytes from the system generator, as lower-case hex.
QByteArray randomHex(int bytes);

// Constant time, so a client cannot time its way into a token, code or signature.
bool sameSecret(const QByteArray &a, const QByteArray &b);

} // namespace standin
