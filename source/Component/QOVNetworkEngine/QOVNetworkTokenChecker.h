#pragma once

#include <QObject>

class LoginTokenRefresher;
class QOVNetworkReply;

// Decides whether a request that needs a login token may go out: at once (code 200) when
// nobody is signed in or the token has at least ten more minutes; otherwise after a token
// refresh, answering with the refresh's reply. One check per request. GUI thread only.
class QOVNetworkTokenChecker : public QObject
{
    Q_OBJECT

public:
    explicit QOVNetworkTokenChecker(QObject *parent = nullptr);
    ~QOVNetworkTokenChecker() override;

    // Answers through checkDidFinish exactly once: inside this call when no refresh is
    // needed, after the refresh's exchange otherwise.
    void check();

Q_SIGNALS:
    void checkDidFinish(const QOVNetworkReply &reply);

private:
    LoginTokenRefresher *m_refresher = nullptr;
};
