#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QOVNetworkReply;

// Asks the server which region to propose to the user and stores it in RegionPlugin.
// Owned by its caller; one request at a time. GUI thread only.
class RegionDefaultFetcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    static inline const QString kRegionPath = QStringLiteral("api/vx/user/region");
    static constexpr int kTimeoutMs = 30000;

    explicit RegionDefaultFetcher(QObject *parent = nullptr);
    ~RegionDefaultFetcher() override;

    // While a request runs: the busy toast and nothing else.
    void fetch();

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    void isRequestingChanged();
    // After every reply, whatever its code.
    void fetchDidFinish(const QOVNetworkReply &reply);

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);

private:
    bool m_isRequesting = false;
};
