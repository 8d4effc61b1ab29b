#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>

#include <optional>

#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/QOVBridge/QOVvstClientThread.h"
#include "proto/QOVvstFrame.h"

// Every message a bridge service asks its socket thread to send, decoded, also those the
// thread then drops for want of a link. Sends from the socket thread (audio chunks) are
// recorded too.
class BridgeSendRecorder
{
public:
    explicit BridgeSendRecorder(QOVBridgeService &service)
        : m_reader(qovvst::linkPayloadLimit(1u << 30))
    {
        m_connection = QObject::connect(service.clientThread(),
            &QOVvstClientThread::requestSendData, service.clientThread(),
            [this](const QByteArray &frame) {
                QMutexLocker lock(&m_mutex);
                m_reader.feed(frame.constData(), std::size_t(frame.size()),
                    [this](const qovvst::QOVvstMsg &message) { m_messages.append(message); });
            },
            Qt::DirectConnection);
    }
    ~BridgeSendRecorder() { QObject::disconnect(m_connection); }
    BridgeSendRecorder(const BridgeSendRecorder &) = delete;
    BridgeSendRecorder &operator=(const BridgeSendRecorder &) = delete;

    QList<qovvst::QOVvstMsg> messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    QStringList topics() const
    {
        QStringList list;
        for (const qovvst::QOVvstMsg &message : messages())
            list.append(QString::fromStdString(message.topic()));
        return list;
    }
    // The position a studio call carries; none for other topics.
    static std::optional<qint64> position(const qovvst::QOVvstMsg &message)
    {
        if (message.topic() == "studio_call_play")
            return message.studio_call_play().position();
        if (message.topic() == "studio_call_seek")
            return message.studio_call_seek().position();
        return std::nullopt;
    }
    qsizetype count() const { return messages().size(); }

private:
    mutable QMutex m_mutex;
    qovvst::FrameReader m_reader;
    QList<qovvst::QOVvstMsg> m_messages;
    QMetaObject::Connection m_connection;
};
