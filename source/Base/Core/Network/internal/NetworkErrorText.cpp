/*
 * Turns Qt network errors and their texts into something a log can hold. redacted works in two
 * passes: it first replaces the URLs the caller knows, literally and in several spellings Qt can
 * give them, by what safeUrl returns, then lets two patterns cut the same parts from other URLs
 * left in the text.
 */
#include "Base/Core/Network/internal/NetworkErrorText.h"

#include <QMetaEnum>
#include <QRegularExpression>

#include <algorithm>

QString NetworkErrorText::errorName(QNetworkReply::NetworkError error)
{
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QString::number(static_cast<int>(error));
}

QString NetworkErrorText::safeUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString NetworkErrorText::redacted(const QString &text, const QList<QUrl> &urls)
{
    QString result = text;
    for (const QUrl &url : urls) {
        if (url.isEmpty())
            continue;
        const QString safe = safeUrl(url);
        QStringList forms = {url.toString(), url.toString(QUrl::FullyEncoded),
            url.toDisplayString(), QString::fromLatin1(url.toEncoded())};
        // Longest first, so that no shorter form leaves the tail of a longer one behind.
        std::sort(forms.begin(), forms.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &form : std::as_const(forms)) {
            // Replacing an empty string would insert the short form between the characters of the
            // text.
            if (!form.isEmpty() && form != safe)
                result.replace(form, safe);
        }
    }
    // Any other URL, such as one in a server's reason phrase or a redirect target.
    static const QRegularExpression userInfo(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^\s/?#@]*@)"));
    static const QRegularExpression queryOrFragment(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s?#]*)[?#]\S*)"));
    result.replace(userInfo, QStringLiteral("\\1"));
    result.replace(queryOrFragment, QStringLiteral("\\1"));
    return result;
}
