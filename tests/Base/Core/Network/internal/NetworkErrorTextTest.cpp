#include <gtest/gtest.h>

#include "Base/Core/Network/internal/NetworkErrorText.h"

namespace {

struct RedactCase
{
    const char *name;
    QUrl url;
    QString text;
    QString expected;
};

TEST(NetworkErrorTextTest, RedactedTextsKeepNoQueryUserInfoOrFragment)
{
    const QUrl tokenUrl(QStringLiteral("http://127.0.0.1:8080/a/b?token=s3cr3t&x=1"));
    const QUrl spacedUrl(QStringLiteral("http://h.test/p?q=a%20b&sig=s3cr3t"));
    const QUrl userUrl(QStringLiteral("https://user:s3cr3t@h.test/p#frag"));
    const QList<RedactCase> cases = {
        {"Qt's wording", tokenUrl,
            QStringLiteral("Error transferring %1 - server replied: Not Found")
                .arg(tokenUrl.toString()),
            QStringLiteral(
                "Error transferring http://127.0.0.1:8080/a/b - server replied: Not Found")},
        {"decoded blanks in the query", spacedUrl,
            QStringLiteral("failed: %1 (x)").arg(spacedUrl.toString()),
            QStringLiteral("failed: http://h.test/p (x)")},
        {"encoded form", spacedUrl,
            QStringLiteral("failed: %1").arg(QString::fromLatin1(spacedUrl.toEncoded())),
            QStringLiteral("failed: http://h.test/p")},
        {"user info and fragment", userUrl, QStringLiteral("at %1.").arg(userUrl.toString()),
            QStringLiteral("at https://h.test/p.")},
        {"another url", tokenUrl,
            QStringLiteral("moved to https://u:p@cdn.test/f.bin?Signature=s3cr3t now"),
            QStringLiteral("moved to https://cdn.test/f.bin now")},
        {"no url", tokenUrl, QStringLiteral("Connection refused"),
            QStringLiteral("Connection refused")},
    };
    for (const RedactCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = NetworkErrorText::redacted(c.text, {c.url});
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(result.contains(QStringLiteral("s3cr3t")));
    }
}

TEST(NetworkErrorTextTest, ErrorNamesAreEnumeratorNames)
{
    EXPECT_EQ(NetworkErrorText::errorName(QNetworkReply::HostNotFoundError),
        QStringLiteral("HostNotFoundError"));
    EXPECT_EQ(NetworkErrorText::errorName(static_cast<QNetworkReply::NetworkError>(12345)),
        QStringLiteral("12345"));
}

} // namespace
