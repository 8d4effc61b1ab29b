#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

class QOVNetworkReply;

// Asks the server to text a sign-in code to "<area code>-<phone number>" and counts the
// resend wait down from 60. A new code during the count-down restarts it; the caller keeps
// its button off meanwhile. The number is never logged. GUI thread only.
class LoginCapchaCodeFetcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    explicit LoginCapchaCodeFetcher(QObject *parent = nullptr);
    ~LoginCapchaCodeFetcher() override;

    // Set by the owner before fetch().
    QString phoneNumber;
    QString areaCode;

    // While a request runs: the toast "正在请求中，请稍后" and nothing else.
    void fetch();

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);
    int count() const { return m_count; }
    // One count-down step; 1000 ms unless a test shortens it.
    void setCountIntervalMs(int ms);

Q_SIGNALS:
    // The code is on its way; the count-down has started.
    void fetchCompleted();
    void isRequestingChanged();
    // 59 down to 0, one step apart.
    void countDownChanged(int count);
    // One step after 0.
    void countFinished();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);
    void onTimerTimeOut();

private:
    bool m_isRequesting = false;
    QTimer m_timer;
    int m_count = 0;
    int m_countLength = 60;
    int m_countIntervalMs = 1000;
};
