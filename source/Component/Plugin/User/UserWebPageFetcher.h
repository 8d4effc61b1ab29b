#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Asks the server for the address of one of the user's web pages. One request at a time; a
// refused call shows a busy toast. Owned by its caller. GUI thread only.
class UserWebPageFetcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    enum Mode { AccountHome };
    Q_ENUM(Mode)

    explicit UserWebPageFetcher(QObject *parent = nullptr);

    // The text the server knows the mode by ("account_home").
    static QString modeText(Mode mode);

    // Returns at once. Success: fetchFinished with the link, passed on unchanged, and the
    // one-time ticket that signs the page in (empty when the server gives none); a failure
    // is reported only by the REST client's central handling.
    void fetch(Mode mode);

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    void fetchFinished(const QString &link, const QString &ticket);
    void isRequestingChanged();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
};
