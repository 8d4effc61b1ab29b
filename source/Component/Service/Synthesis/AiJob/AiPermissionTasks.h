#pragma once

#include <QJsonObject>
#include <QString>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/Task/Task.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

// The access-record tasks that the AI tools (acapella conversion, tempo detection) share;
// each tool's task names its own record type, texts and address. GUI thread only.

// Passes a valid cached record at once, else fetches a new one. Finishes with an empty text
// on success, the update's failure text otherwise.
template <typename P>
class AiCheckPermissionTask : public Task<QString>
{
public:
    void handle() override
    {
        if (m_provider->permission().isValid()) {
            QOV_LOG_INFO << m_logName << "OK";
            finish(QString());
            return;
        }
        Task<QString> *update = m_provider->createUpdatePermissionTask();
        update->connectFinished(this, [this](const QString &error) {
            if (!error.isEmpty()) {
                QOV_LOG_INFO << m_logName << "Failed";
                finish(error);
                return;
            }
            QOV_LOG_INFO << m_logName << "Update";
            finish(QString());
        });
        update->handle();
    }

protected:
    // provider is not owned and must outlive the task; logName is a literal.
    AiCheckPermissionTask(IPermissionProvider<P> *provider, const char *logName)
        : m_provider(provider)
        , m_logName(logName)
    { }

private:
    IPermissionProvider<P> *m_provider = nullptr;
    const char *m_logName = nullptr;
};

// Fetches a new record (GET path) and stores it. A reply whose record lacks a router, a
// token or a readable expiry stores nothing and fails with the kind's no-record text: such a
// record could never be used. Finishes with an empty text on success.
template <typename P>
class AiUpdatePermissionTask : public Task<QString>
{
public:
    void handle() override
    {
        auto *client = new QOVNetworkClient; // the network engine disposes of it
        QObject::connect(client, &QOVNetworkClient::requestDidFinish, this,
            &AiUpdatePermissionTask::onRequestDidFinish);
        client->Get(m_path, QJsonObject(), kRequestTimeoutMs);
    }

    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
    {
        if (reply.code != QOVNetworkReply::Success) {
            QOV_LOG_WARN << m_logName << "Failed" << reply.message;
            finish(reply.message);
            return;
        }
        // Stored, a record without router, token or readable expiry would pass the check and
        // fail every job behind it; the cache keeps what it had instead.
        P permission;
        if (!readRecord(data, m_key, &permission)) {
            QOV_LOG_WARN << m_logName << "Failed: no usable record";
            finish(m_noRecordText);
            return;
        }
        QOV_LOG_INFO << m_logName << "Success";
        store(permission);
        finish(QString());
    }

    // The record under key of a token reply's data object (both AI tools reply in this
    // form): false without a router, a token or an expiry "yyyy-MM-ddThh:mm:ss" (UTC), and
    // *permission untouched; the stored expiry is 5 minutes early.
    static bool readRecord(const QJsonObject &data, const QString &key, P *permission)
    {
        const QJsonObject record = data.value(key).toObject();
        P read;
        read.router = record.value(QStringLiteral("router")).toString();
        read.token = record.value(QStringLiteral("token")).toString();
        bool expireRead = false;
        read.expire = parseExpireMSecs(record.value(QStringLiteral("expire")).toString(),
            QStringLiteral("yyyy-MM-ddThh:mm:ss"), 300000, &expireRead);
        if (read.router.isEmpty() || read.token.isEmpty() || !expireRead)
            return false;
        *permission = read;
        return true;
    }

protected:
    // logName is a literal; noRecordText is the kind's translated failure text.
    AiUpdatePermissionTask(QString path, QString key, const char *logName, QString noRecordText)
        : m_path(std::move(path))
        , m_key(std::move(key))
        , m_logName(logName)
        , m_noRecordText(std::move(noRecordText))
    { }

    // Hands a usable record to the kind's holder.
    virtual void store(const P &permission) = 0;

private:
    static constexpr int kRequestTimeoutMs = 30000;

    QString m_path;
    QString m_key;
    const char *m_logName = nullptr;
    QString m_noRecordText;
};
