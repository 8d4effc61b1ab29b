#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one place that knows where the program's servers are. The build's addresses
// (cmake/QOVServers.cmake) are overridden by the environment, read on every call:
//   QOV_SERVER_URL, QOV_SERVER_URL_TEST, QOV_SERVER_URL_DEVELOP  API base URLs
//   QOV_DOH_ENDPOINTS  DNS-over-HTTPS endpoints, comma-separated
//   QOV_IM_URL         the IM push channel
//   QOV_SMS_SIGN_KEY   the key the SMS-code request is signed with
//   QOV_STANDIN_CA     a PEM file whose CAs are trusted beside the system's, for this
//                      machine's names only (installExtraCa)
// An override that is no usable URL is ignored with a warning. Any thread, except
// installExtraCa: GUI thread, before the first request.
class ServerEndpoints
{
public:
    enum ServerKind : int { Online = 0, Test = 1, Develop = 2 };

    // "scheme://host[:port]" without a trailing "/"; a type out of range reads as Online.
    static QString apiBaseUrl(int serverType);
    static QStringList dohEndpoints();
    // The IM push channel: QOV_IM_URL, else the WebSocket twin of QOV_SERVER_URL (wss for
    // https, ws for http) with the path "/im/ws", else the build's. Only ws/wss URLs count.
    static QString imUrl();
    // IPv4 addresses as text.
    static QStringList plainDnsServers();
    // The SMS-code request's HMAC key. A secret: never log it.
    static QByteArray smsSignKey();

    // Makes the CAs of the file named by QOV_STANDIN_CA the loopback CAs of NetworkPolicy:
    // trusted beside the system's only where the certificate must match localhost or a
    // loopback address. Nothing without the variable, or when the file holds no certificate.
    // Logs which CAs it trusts.
    static void installExtraCa();

    // Most bytes read from the CA file: a bundle of a few certificates is far smaller.
    static constexpr qint64 kMaxCaFileBytes = 1024 * 1024;
};
