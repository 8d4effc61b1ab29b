/*
 * Checks where ServerEndpoints::imUrl() takes its address from: a usable QOV_IM_URL first, then
 * one derived from QOV_SERVER_URL, then the build's value. Each case sets both variables for one
 * round and compares the result. Deriving turns https into wss and http into ws, keeps the port
 * and appends /im/ws.
 */
#include <QUrl>

#include <gtest/gtest.h>

#include "Base/Core/Network/ServerEndpoints.h"
#include "support/ScopedEnv.h"

namespace {

TEST(ServerEndpointsImUrlTest, OverrideThenApiServerThenBuildValue)
{
    const struct
    {
        const char *name;
        const char *imUrl;
        const char *serverUrl;
        const char *expected; // nullptr: the build's value
    } cases[] = {
        {"override", "wss://im.example.test:9443/push", "https://api.example.test",
            "wss://im.example.test:9443/push"},
        {"API server over TLS", nullptr, "https://api.example.test:8443",
            "wss://api.example.test:8443/im/ws"},
        {"API server on loopback", nullptr, "http://127.0.0.1:8080/", "ws://127.0.0.1:8080/im/ws"},
        {"override no WebSocket URL", "https://im.example.test/push", "https://api.example.test",
            "wss://api.example.test/im/ws"},
        {"override with user info", "wss://u:p@im.example.test/push", nullptr, nullptr},
        {"API server unusable", nullptr, "ftp://api.example.test", nullptr},
        {"nothing set", nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv im("QOV_IM_URL", c.imUrl);
        const ScopedEnv server("QOV_SERVER_URL", c.serverUrl);
        const QString url = ServerEndpoints::imUrl();
        if (c.expected) {
            EXPECT_EQ(url, QString::fromLatin1(c.expected));
        } else {
            // The build's value is not fixed here, so only its shape is checked. In the user-info
            // case this also shows that u:p did not get through.
            const QUrl parsed(url);
            EXPECT_EQ(parsed.scheme(), "wss") << url.toStdString();
            EXPECT_FALSE(parsed.host().isEmpty());
            EXPECT_TRUE(parsed.userInfo().isEmpty());
        }
    }
}

} // namespace
