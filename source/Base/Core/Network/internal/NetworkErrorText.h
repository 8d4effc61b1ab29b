#pragma once

#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

// Error descriptions fit for log lines and analytics: Qt's error texts often embed the
// full URL, whose query or user info may hold tokens. Any thread.
class NetworkErrorText
{
public:
    // The enumerator name, such as "HostNotFoundError"; the number when it has no name.
    static QString errorName(QNetworkReply::NetworkError error);
    // The url without user info, query and fragment.
    static QString safeUrl(const QUrl &url);
    // text with every occurrence of the urls, and every other URL in it, reduced to
    // safeUrl form.
    static QString redacted(const QString &text, const QList<QUrl> &urls);
};
