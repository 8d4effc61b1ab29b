#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Asks the server for the address of a custom singer's training page: the management page of
// singerId, or the training home page. One request at a time; a refused call shows a busy
// toast. Only an address the network rule allows (https, or http to this machine) is passed
// on. Owned by its caller. GUI thread only.
class SingerWebPageFetcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)
    Q_PROPERTY(int singerId READ singerId WRITE setSingerId NOTIFY singerIdChanged)
    Q_PROPERTY(SingerWebPageFetcher::Mode mode READ mode WRITE setMode NOTIFY modeChanged)

public:
    enum Mode { TrainManage = 0, TrainHome = 1 };

    explicit SingerWebPageFetcher(QObject *parent = nullptr);

    // The text the server knows the mode by ("train_manage", "train_home").
    static QString modeText(Mode mode);

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);
    int singerId() const;
    void setSingerId(int singerId);
    Mode mode() const;
    void setMode(Mode mode);

    // Returns at once, with the singer id and mode as they are now. Success: fetchFinished
    // with the link and the one-time ticket that signs the page in (empty when the server
    // gives none); a failure is reported only by the REST client's central handling.
    void fetch();

Q_SIGNALS:
    void isRequestingChanged();
    void singerIdChanged();
    void modeChanged();
    void fetchFinished(const QString &link, const QString &ticket);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
    int m_singerId = 0;
    Mode m_mode = TrainManage;
};

Q_DECLARE_METATYPE(SingerWebPageFetcher::Mode)
