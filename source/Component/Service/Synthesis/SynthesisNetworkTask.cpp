/*
 * Wraps a raw network transfer and turns its end into an envelope or an error text. The
 * constructor takes the transfer, adds the token and connects the completion; handle() starts it,
 * and onNetworkTaskFinished() maps the outcome to one finish().
 */
#include "Component/Service/Synthesis/SynthesisNetworkTask.h"

#include <QMetaEnum>
#include <QNetworkReply>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Network/NetworkTask.h"
#include "Component/Service/Synthesis/ITokenProvider.h"

namespace {

QString networkErrorKeyName(QNetworkReply::NetworkError error)
{
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    // Values the enumeration does not list keep their number, so the caller still sees a
    // failure.
    return key ? QString::fromLatin1(key) : QString::number(static_cast<int>(error));
}

} // namespace

SynthesisNetworkTask::SynthesisNetworkTask(
    NetworkTask *networkTask, const ITokenProvider *tokenProvider, QObject *parent)
    : Task<SynthesisNetworkResult, QString>(parent)
    , m_networkTask(networkTask)
{
    A_ASSERT(networkTask);
    // A null transfer is not reported here, where nobody can be connected yet; handle() turns it
    // into a failed finish.
    if (!m_networkTask)
        return;
    // The task sends it over https only (NetworkPolicy::applyTransportRules).
    if (tokenProvider && !tokenProvider->token().isEmpty())
        m_networkTask->addRawHeader(QByteArrayLiteral("token"), tokenProvider->token());
    // Connected before handle() can run, so a transfer that ends at once is still heard. The token
    // was read above, so a record renewed later does not change this request.
    m_networkTask->connectFinished(
        this, [this](const QByteArray &body, const QOVNetworkResult &result, long long) {
            onNetworkTaskFinished(body, result);
        });
}

SynthesisNetworkTask::~SynthesisNetworkTask()
{
    // Deleting null does nothing, so a task built without a transfer needs no check.
    delete m_networkTask;
}

void SynthesisNetworkTask::handle()
{
    if (!m_networkTask) {
        // Still one finished per started task.
        finish({}, networkErrorKeyName(QNetworkReply::UnknownNetworkError));
        return;
    }
    m_networkTask->handle();
}

void SynthesisNetworkTask::addRawHeader(const QByteArray &name, const QByteArray &value)
{
    if (m_networkTask)
        m_networkTask->addRawHeader(name, value);
}

void SynthesisNetworkTask::onNetworkTaskFinished(
    const QByteArray &body, const QOVNetworkResult &result)
{
    if (result.error != QNetworkReply::NoError) {
        finish({}, networkErrorKeyName(result.error));
        return;
    }
    QString error;
    SynthesisNetworkResult parsed = SynthesisNetworkResult::fromBytes(body, error);
    // The reader leaves the text alone on success, so an empty one means the envelope was read.
    if (!error.isEmpty()) {
        finish({}, error);
        return;
    }
    // An envelope with code 402 also ends here, with an empty error text.
    finish(std::move(parsed), QString());
}
