#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <memory>

#include "Base/Core/Task/Task.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/Singer/SingerThumbnailCache.h"

class QOVNetworkReply;

// What the singer fetch tasks share. GUI thread only.
namespace SingerFetchSupport {

// The stock picture of a custom singer or seed that comes without a picture address.
inline const QString kCustomHeadPath
    = QStringLiteral(":/res/Feature/Singer/Library/List/custom_head.png");

// The text a failed request finishes with; never empty, so that a stage whose reply carried
// no message still counts as failed.
QString failureText(const QOVNetworkReply &reply);

// Posts a singer notification without a sender; nothing while the notification center is
// gone (a picture arriving during shutdown).
void post(const QString &name, const QVariant &value);

// Sets an official or custom singer's picture and announces it by the singer's index. The
// setter holds the singer, so it may run after the fetch task is gone.
template <typename S>
SingerThumbnailCache::Apply singerHeadSetter(const std::shared_ptr<S> &singer)
{
    return [singer](const QImage &image) {
        singer->setHead(image);
        post(SingerThumbnailChangedNotification, QVariant::fromValue(singer->index()));
    };
}

} // namespace SingerFetchSupport

// A fetch stage that sends one GET and takes what it needs from the reply's data. A reply
// other than success logs "<failure log> <text>" (nothing without a failure log) and
// finishes with that text; a success goes to onListReceived, which finishes the task in its
// own time. GUI thread only.
class SingerListFetchTask : public Task<QString>
{
public:
    // Sends the request; the work happens when the reply arrives.
    void handle() override;

    // The reply handler (a slot of the network client's requestDidFinish).
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);

protected:
    // path: the endpoint; failureLog: a string literal or null.
    SingerListFetchTask(const QString &path, const char *failureLog, QObject *parent);

    // Takes the data of a successful reply; finishes now or later.
    virtual void onListReceived(const QJsonObject &data) = 0;

private:
    const QString m_path;
    const char *const m_failureLog;
};
