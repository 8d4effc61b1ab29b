#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Singer/internal/SingerFetchSupport.h"

class CustomSinger;

// Refills the registries of the user's own and team singers from the server's list, then
// posts SingerCustomLibChangedNotification; finished carries the failure text, empty on
// success. A failed request leaves the registries as they were. A singer without a picture
// address gets the stock custom picture; missing pictures download on in the background.
// GUI thread only.
class FetchCustomSingerTask : public SingerListFetchTask
{
    Q_OBJECT

public:
    explicit FetchCustomSingerTask(QObject *parent = nullptr);

protected:
    void onListReceived(const QJsonObject &data) override;

private:
    static void resolveHead(const std::shared_ptr<CustomSinger> &singer, const QString &url);
    static void downloadHead(
        const std::shared_ptr<CustomSinger> &singer, const QString &url, const QString &path);
};
