#include <gtest/gtest.h>

#include "Base/Core/Network/NetworkPolicy.h"

namespace {

struct UrlCase
{
    const char *url;
    bool allowed;
    bool secrets; // may carry the login token and other secrets
};

TEST(NetworkPolicyTest, HttpsAlwaysPlainHttpOnlyToThisMachineAndSecretsOverTlsOnly)
{
    const QList<UrlCase> cases = {
        {"https://h.test/p?token=x", true, true},
        {"https://192.0.2.7:8443/p", true, true},
        {"http://localhost:8080/p", true, false},
        {"http://LocalHost/p", true, false},
        {"http://127.0.0.1:8080/p", true, false},
        {"http://127.9.8.7/p", true, false},
        {"http://[::1]:8080/p", true, false},
        {"http://h.test/p", false, false},
        {"http://192.0.2.7/p", false, false},
        {"http://0.0.0.0:8080/p", false, false},
        {"http://[::]:8080/p", false, false},
        // Names that only start like this machine's.
        {"http://localhost.h.test/p", false, false},
        {"http://127.0.0.1.h.test/p", false, false},
        {"ftp://127.0.0.1/p", false, false},
        {"ws://localhost/p", false, false},
        {"wss://h.test/p", false, true},
        {"file:///etc/passwd", false, false},
        {"http:///p", false, false},
        {"https:///p", false, false},
        {"//127.0.0.1/p", false, false},
        {"", false, false},
    };
    for (const UrlCase &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(NetworkPolicy::allowsUrl(url), c.allowed);
        EXPECT_EQ(NetworkPolicy::refusal(url).isEmpty(), c.allowed);
        EXPECT_EQ(NetworkPolicy::allowsSecrets(url), c.secrets);
        EXPECT_EQ(NetworkPolicy::secretRefusal(url).isEmpty(), c.secrets);
    }
}

TEST(NetworkPolicyTest, RefusalNamesTheAddressWithoutQueryOrUserInfo)
{
    const QString text
        = NetworkPolicy::refusal(QUrl("http://name:s3cr3t@192.0.2.7:81/sa?token=s3cr3t#s3cr3t"));
    EXPECT_TRUE(text.contains("http://192.0.2.7:81/sa")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cr3t")) << text.toStdString();
    EXPECT_FALSE(NetworkPolicy::refusal(QUrl("http://[::1")).isEmpty());

    // Plain http to this machine is allowed, but not for a secret.
    const QString secret = NetworkPolicy::secretRefusal(
        QUrl("http://name:s3cr3t@127.0.0.1:81/sa?token=s3cr3t#s3cr3t"));
    EXPECT_TRUE(secret.contains("http://127.0.0.1:81/sa")) << secret.toStdString();
    EXPECT_TRUE(secret.contains("https only")) << secret.toStdString();
    EXPECT_FALSE(secret.contains("s3cr3t")) << secret.toStdString();
    EXPECT_FALSE(NetworkPolicy::secretRefusal(QUrl("http://[::1")).isEmpty());
}

} // namespace
