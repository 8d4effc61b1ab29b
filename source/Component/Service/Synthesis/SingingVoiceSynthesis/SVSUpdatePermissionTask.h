#pragma once

#include <QJsonObject>

#include <QString>

#include "Base/Core/Task/Task.h"

class IAIPermissionHolder;
class QOVNetworkReply;

// Fetches a new AI-service token from the product server and stores it through the
// holder. Finishes with an empty text on success. GUI thread only.
class SVSUpdatePermissionTask : public Task<QString>
{
public:
    explicit SVSUpdatePermissionTask(IAIPermissionHolder *holder);

    void handle() override;
    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);

private:
    IAIPermissionHolder *m_holder = nullptr;
};
