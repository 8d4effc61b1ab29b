/*
 * Runs a table of endpoints and keys through AlibabaCloud::OSS::objectUrl(), with the bucket bkt
 * in every row, and compares the encoded URLs. The bucket becomes the first label of a host name,
 * but the first path segment when the host is an IP address or localhost. Rows that expect no URL
 * check validity instead of text.
 */
#include <gtest/gtest.h>

#include "Platform/ObjectStorage/ObjectUrl.h"

namespace {

TEST(ObjectUrlTest, EndpointFormsGiveTheObjectsUrl)
{
    const struct
    {
        const char *endpoint;
        const char *key;
        const char *url; // empty: invalid
    } cases[] = {
        {"https://oss.example.com", "app/user/avatar/x.png",
            "https://bkt.oss.example.com/app/user/avatar/x.png"},
        {"http://oss.example.com", "a.zip", "http://bkt.oss.example.com/a.zip"},
        // No scheme: https, and the port is kept (a split at ":" would make "9000" the host).
        {"oss.example.com", "a.zip", "https://bkt.oss.example.com/a.zip"},
        {"oss.example.com:9000", "a.zip", "https://bkt.oss.example.com:9000/a.zip"},
        {"https://h:9000", "a.zip", "https://bkt.h:9000/a.zip"},
        {"HTTPS://OSS.Example.com/", "a.zip", "https://bkt.oss.example.com/a.zip"},
        // Address literals and localhost take the bucket into the path.
        {"https://127.0.0.1:8443", "app/user/feedback/mix_01.zip",
            "https://127.0.0.1:8443/bkt/app/user/feedback/mix_01.zip"},
        {"https://[::1]:8443", "a.zip", "https://[::1]:8443/bkt/a.zip"},
        {"http://localhost:9000", "a.zip", "http://localhost:9000/bkt/a.zip"},
        {"10.0.0.5", "a.zip", "https://10.0.0.5/bkt/a.zip"},
        // A leading slash of the key is not doubled; other characters are encoded.
        {"https://oss.example.com", "/x.png", "https://bkt.oss.example.com/x.png"},
        {"https://oss.example.com", "a b#?.png", "https://bkt.oss.example.com/a%20b%23%3F.png"},
        {"", "a.zip", ""},
        {"https://", "a.zip", ""},
        {"https://user:pw@oss.example.com", "a.zip", ""},
        {"https://oss.example.com", "", ""},
    };
    for (const auto &c : cases) {
        // All rows share the same expectations, so a failure has to name its endpoint and key.
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.key);
        const QUrl url = AlibabaCloud::OSS::objectUrl(
            QString::fromUtf8(c.endpoint), QStringLiteral("bkt"), QString::fromUtf8(c.key));
        if (*c.url == '\0') {
            EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
        } else {
            // The fully encoded form is needed to compare %20, %23 and %3F. Left unencoded, # and
            // ? in a key would begin a fragment and a query.
            EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.url);
        }
    }
    // Endpoint and key are usable here, so the missing bucket alone must make the URL invalid.
    EXPECT_FALSE(
        AlibabaCloud::OSS::objectUrl("https://oss.example.com", QString(), "a.zip").isValid());
}

} // namespace
