/*
 * Queries the conversion router with one GET made from the cached access record. handle() checks
 * the record, starts a network task and leaves the answer to a callback, which sorts it into
 * transport failure, service failure or success and finishes in each case. The time-out is one
 * value for all instances, read when a query is made, so a change does not reach a query already
 * under way.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertConfigTask.h"

#include <QUrl>

#include <atomic>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "Component/Service/Synthesis/SynthesisNetworkGetTask.h"

namespace {

std::atomic<int> s_timeoutMs {AcapellaConvertConfigTask::kDefaultTimeoutMs};

} // namespace

AcapellaConvertConfigTask::AcapellaConvertConfigTask(const IVTPermissionProvider *provider)
    : m_provider(provider)
{ }

void AcapellaConvertConfigTask::setTimeoutMs(int timeoutMs)
{
    s_timeoutMs.store(timeoutMs);
}

int AcapellaConvertConfigTask::timeoutMs()
{
    return s_timeoutMs.load();
}

void AcapellaConvertConfigTask::handle()
{
    const VTPermission &permission = m_provider->permission();
    // Checked here although a token stage runs ahead, since the provider's record may have been
    // reset in between.
    if (!permission.isValid()) {
        QOV_LOG_WARN << "AcapellaConvertConfigTask Failed"
                     << "Permission expired!";
        finish(AcapellaConvertConfig(), tr("合成签名过期！"));
        return;
    }
    auto *get = new SynthesisNetworkGetTask(
        QUrl(permission.router, QUrl::TolerantMode), m_provider, timeoutMs());
    // No pointer to the task is kept here, so it is left to delete itself.
    get->setAutoDelete(true);
    get->connectFinished(
        this, [this](const SynthesisNetworkResult &result, const QString &transportError) {
            if (!transportError.isEmpty()) {
                QOV_LOG_WARN << "AcapellaConvertConfigTask Failed" << transportError;
                finish(AcapellaConvertConfig(), transportError);
                return;
            }
            // Success needs both a code of 200 and an empty error text. A 500 without text fails
            // with the translated message carrying 500; a 200 with text fails with that text.
            if (result.code != 200 || !result.error.isEmpty()) {
                QOV_LOG_WARN << "AcapellaConvertConfigTask Failed"
                             << "code:" << result.code << "error" << result.error;
                // An empty text would read as success to the caller.
                finish(AcapellaConvertConfig(),
                    result.error.isEmpty() ? tr("AI 服务返回错误（%1）").arg(result.code)
                                           : result.error);
                return;
            }
            QOV_LOG_INFO << "AcapellaConvertConfigTask Success";
            finish(AcapellaConvertConfig::fromData(result.data), QString());
        });
    get->handle();
}
