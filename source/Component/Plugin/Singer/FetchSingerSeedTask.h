#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Singer/internal/SingerFetchSupport.h"

class SingerSeed;

// Refills the router and seed registries from the server's seed list (routers first), then
// posts SingerSeedListChangedNotification; finished carries the failure text, empty on
// success. A failed request leaves the registries as they were. A seed without a picture
// address gets the stock custom picture; missing pictures download on in the background.
// GUI thread only.
class FetchSingerSeedTask : public SingerListFetchTask
{
    Q_OBJECT

public:
    explicit FetchSingerSeedTask(QObject *parent = nullptr);

protected:
    void onListReceived(const QJsonObject &data) override;

private:
    static void resolveHead(const std::shared_ptr<SingerSeed> &seed, const QString &url);
    static void downloadHead(
        const std::shared_ptr<SingerSeed> &seed, const QString &url, const QString &path);
};
