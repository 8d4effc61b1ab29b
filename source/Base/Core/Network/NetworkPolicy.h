#pragma once

#include <QString>
#include <QUrl>

class QNetworkRequest;

// The one rule every request of the program follows: https always; plain http only to this
// machine (localhost or a loopback address), where nobody else can listen in; redirects only
// within the origin the request was sent to. Any thread.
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
    // The transport rules that depend on where request goes; call it once its url and
    // headers are set.
    static void applyTransportRules(QNetworkRequest &request);
};
