#include <gtest/gtest.h>

#include "Base/Core/Network/NetworkPolicy.h"

namespace {

struct UrlCase
{
    const char *url;
    bool allowed;
};

TEST(NetworkPolicyTest, HttpsAlwaysPlainHttpOnlyToThisMachine)
{
    const QList<UrlCase> cases = {
        {"https://h.test/p?token=x", true},
        {"https://192.0.2.7:8443/p", true},
        {"http://localhost:8080/p", true},
        {"http://LocalHost/p", true},
        {"http://127.0.0.1:8080/p", true},
        {"http://127.9.8.7/p", true},
        {"http://[::1]:8080/p", true},
        {"http://h.test/p", false},
        {"http://192.0.2.7/p", false},
        {"http://0.0.0.0:8080/p", false},
        {"http://[::]:8080/p", false},
        // Names that only start like this machine's.
        {"http://localhost.h.test/p", false},
        {"http://127.0.0.1.h.test/p", false},
        {"ftp://127.0.0.1/p", false},
        {"ws://localhost/p", false},
        {"file:///etc/passwd", false},
        {"http:///p", false},
        {"https:///p", false},
        {"//127.0.0.1/p", false},
        {"", false},
    };
    for (const UrlCase &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(NetworkPolicy::allowsUrl(url), c.allowed);
        EXPECT_EQ(NetworkPolicy::refusal(url).isEmpty(), c.allowed);
    }
}

TEST(NetworkPolicyTest, RefusalNamesTheAddressWithoutQueryOrUserInfo)
{
    const QString text
        = NetworkPolicy::refusal(QUrl("http://name:s3cr3t@192.0.2.7:81/sa?token=s3cr3t#s3cr3t"));
    EXPECT_TRUE(text.contains("http://192.0.2.7:81/sa")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cr3t")) << text.toStdString();
    EXPECT_FALSE(NetworkPolicy::refusal(QUrl("http://[::1")).isEmpty());
}

} // namespace
