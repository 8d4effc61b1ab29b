#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "Feature/Login/Fetchers/LoginCallbackListener.h"

// One sign-in in the web browser, started from the sign-in window (Google, registration or
// password reset). start() makes a random 128-bit state and a PKCE verifier, listens on the
// loopback callback and opens the server's page with "state", the S256 "code_challenge",
// "redirect_uri" and "cl". The page comes back with a one-time code and the state, to the
// callback or, where no port could be had, as a "qovstudio://google_login" or
// "qovstudio://email_login" link. A result counts only with this request's state; the request
// ends on its first result, on close() and after its lifetime (10 minutes). State, verifier
// and code live in memory only and are never logged. GUI thread only.
class LoginWebRequest : public QObject
{
    Q_OBJECT

public:
    enum Purpose { GoogleSignIn, Register, PasswordReset };
    Q_ENUM(Purpose)

    enum class Verdict {
        Dropped, // not this request's result: nothing changes
        Failed, // this request's result without a code: the request has ended
        Granted, // the request has ended; exchange the grant
    };

    // What the token exchange ("api/vx/auth/web/token") sends.
    struct Grant
    {
        QString code;
        QString codeVerifier;
        QString redirectUri;
    };

    static constexpr int kDefaultLifetimeMs = 10 * 60 * 1000;

    explicit LoginWebRequest(QObject *parent = nullptr);
    ~LoginWebRequest() override;

    // Ends a request under way, then opens address (the configuration's page) in the browser
    // through UrlOpener. False, with nothing pending, when the address is empty, refused by
    // the network rules or cannot be handed over.
    bool start(Purpose purpose, const QString &address);
    // Ends the request; its results are dropped from now on.
    void close();
    bool isPending() const;
    Purpose purpose() const;
    void setLifetimeMs(int ms);

    // The host of the scheme links that complete a purpose.
    static QString schemeHost(Purpose purpose);

    // Checks a result link (loopback callback or scheme link) against this request. A link
    // with a "token", in another form, or with another state is Dropped.
    Verdict redeem(const QString &url, Grant *grant);

Q_SIGNALS:
    // The loopback callback came with this request's state: hand url to the signer of the
    // purpose.
    void resultReceived(const QString &url);
    // Ended: used, closed or expired.
    void ended();

private:
    bool isOurs(const QUrl &url) const;
    void finish();

    bool m_pending = false;
    Purpose m_purpose = GoogleSignIn;
    QByteArray m_state;
    QByteArray m_verifier;
    QString m_redirectUri;
    QTimer m_lifetime;
    LoginCallbackListener m_listener;
};
