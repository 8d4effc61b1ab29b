// The AI-service token reply ("data" of "api/vx/ai/token/vx"): a reply either stores a usable
// token or fails with a text, never both, and a stored token is never empty.
#include <QJsonObject>
#include <QString>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"
#include "support/FuzzSupport.h"

namespace {

class Holder : public IAIPermissionHolder
{
public:
    void updateAIPermission(const AIPermission &permission) override
    {
        stored = permission;
        ++updates;
    }

    AIPermission stored;
    int updates = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject reply = qovfuzz::jsonObject(qovfuzz::bytes(data, size));

    Holder holder;
    SVSUpdatePermissionTask task(&holder);
    QString result;
    bool finished = false;
    task.connectFinished(&task, [&](const QString &text) {
        result = text;
        finished = true;
    });
    QOVNetworkReply networkReply;
    networkReply.code = QOVNetworkReply::Success;
    task.onRequestDidFinish(reply.value(QStringLiteral("data")).toObject(), networkReply);

    QOV_FUZZ_CHECK(finished);
    QOV_FUZZ_CHECK(result.isEmpty() == (holder.updates == 1));
    if (holder.updates == 1)
        QOV_FUZZ_CHECK(!holder.stored.token.isEmpty());
    return 0;
}
