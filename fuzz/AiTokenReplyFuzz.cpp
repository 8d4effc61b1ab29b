// The AI tools' token replies ("data" of "api/vx/ai/token/vt" and ".../td"): a reply either
// stores a usable record or fails with a text, never both, and a stored record always has a
// router and a token.
#include <QJsonObject>
#include <QString>

#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"
#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"
#include "Component/Service/TempoDetect/ITempoDetectPermissionHolder.h"
#include "Component/Service/TempoDetect/TempoDetectUpdatePermissionTask.h"
#include "support/FuzzSupport.h"

namespace {

// Drives both permission tasks with the "data" object of one reply and checks how each ends. A
// task gets this holder, which stands in for both receivers and counts the records stored through
// it; run() then compares that count with the text the task finished with. Each run has its own
// holder, so the counts start at 0.
class Holder : public IAcapellaConvertPermissionHolder, public ITempoDetectPermissionHolder
{
public:
    void updateVTPermission(const VTPermission &permission) override
    {
        check(permission.router, permission.token);
    }
    void updateTDPermission(const TDPermission &permission) override
    {
        check(permission.router, permission.token);
    }

    int updates = 0;

private:
    void check(const QString &router, const QString &token)
    {
        QOV_FUZZ_CHECK(!router.isEmpty());
        QOV_FUZZ_CHECK(!token.isEmpty());
        ++updates;
    }
};

template <typename T>
void run(const QJsonObject &data)
{
    Holder holder;
    T task(&holder);
    QString result;
    int finishes = 0;
    task.connectFinished(&task, [&](const QString &text) {
        result = text;
        ++finishes;
    });
    QOVNetworkReply reply;
    // The code is fixed at Success, so that the outcome depends on the data alone.
    reply.code = QOVNetworkReply::Success;
    task.onRequestDidFinish(data, reply);
    // Checked straight after the call, so the task has to finish before onRequestDidFinish
    // returns, and only once.
    QOV_FUZZ_CHECK(finishes == 1);
    // An empty text needs exactly one update: a failure text with 0 updates passes, an empty text
    // with 0 or 2 does not.
    QOV_FUZZ_CHECK(result.isEmpty() == (holder.updates == 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject reply = qovfuzz::jsonObject(qovfuzz::bytes(data, size));
    // A missing "data", or one that is no object, becomes an empty object and is still run.
    const QJsonObject replyData = reply.value(QStringLiteral("data")).toObject();
    run<AcapellaConvertUpdatePermissionTask>(replyData);
    run<TempoDetectUpdatePermissionTask>(replyData);
    return 0;
}
