#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QNetworkRequest;

// The one rule every request of the program follows: https always; plain http only to this
// machine (localhost or a loopback address), where nobody else can listen in; redirects only
// within the origin the request was sent to. Secrets (the login token, the push sign, storage
// credentials) go over TLS only: another local user can take a loopback port first. Any
// thread.
class NetworkPolicy
{
public:
    // Whether a request to url may be sent at all.
    static bool allowsUrl(const QUrl &url);
    // Why url is refused, fit for an error text (no query or user info); empty when allowed.
    static QString refusal(const QUrl &url);
    // Lets request follow redirects only to its own scheme, host and port: another host would
    // get the request's headers and a re-sent body.
    static void restrictRedirects(QNetworkRequest &request);

    // Whether a secret may travel to url: its scheme is https or wss. Callers that put a
    // secret elsewhere than in a header (a query item, a frame field) ask this.
    static bool allowsSecrets(const QUrl &url);
    // Why a request that carries a secret (in its body, query or reply) may not go to url, fit
    // for an error text (no query or user info); empty when allowsSecrets(url).
    static QString secretRefusal(const QUrl &url);
    // Header names whose values are secrets (any case); applyTransportRules drops them from
    // requests that are not https.
    static bool isSecretHeader(const QByteArray &name);
    // "localhost" (any case) or a loopback address.
    static bool isLoopbackHost(const QString &host);

    // The CAs trusted, in place of the system's, only when the name a certificate is checked
    // against is a loopback one (the local stand-in server's); empty by default.
    static void setLoopbackCaCertificates(const QList<QSslCertificate> &certificates);
    // Waits for a set-up of the loopback CAs still under way (see below).
    static QList<QSslCertificate> loopbackCaCertificates();
    // A set-up that may set the loopback CAs, running on a worker (reading a CA file loads
    // the TLS back end, a good part of the start-up): the readers of the CAs, and so the
    // first request to a loopback name, wait for it; until then nothing need wait.
    static void setPendingLoopbackCaSetup(const QFuture<void> &setup);
    // base, trusting the loopback CAs (and those base names) when verifyName (the name the
    // peer's certificate must match) is loopback and loopback CAs are set.
    static QSslConfiguration tlsConfigurationFor(
        const QString &verifyName, const QSslConfiguration &base);

    // The transport rules that depend on where request goes; call it once its url and
    // headers are set: the loopback CAs for a loopback verify name (the peer verify name when
    // set, else the url's host), and no secret header unless the scheme is https (logged
    // once per header name, without the value).
    static void applyTransportRules(QNetworkRequest &request);
};
