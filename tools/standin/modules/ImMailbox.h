#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace standin {

// Messages for the IM push channel, shared by its control route and every module that
// pushes (AiToolsModule): a message goes to the uid's login at once, or waits, the newest
// QueueLimit per uid, until the uid logs in. ImModule plugs its connections in as the
// deliverer. Main thread only.
class ImMailbox
{
public:
    static constexpr int QueueLimit = 100;
    // The element type of a custom message, whose data is the message text.
    static constexpr int CustomElementType = 2;

    // Sends the "msg" frame to the uid's login; false when the uid has none.
    using Deliverer = std::function<bool(const QString &uid, const QJsonObject &message)>;

    struct Outcome
    {
        bool delivered = false;
        int queued = 0; // messages waiting for the uid afterwards
    };

    static ImMailbox &shared();

    void setDeliverer(Deliverer deliverer) { m_deliverer = std::move(deliverer); }
    // elements: [{"type": n, "data": base64}], as checked by the caller.
    Outcome push(const QString &uid, const QJsonArray &elements);
    // One custom element carrying text (a JSON document, for the studio's AI jobs).
    Outcome pushCustom(const QString &uid, const QByteArray &text);
    // What waited for the uid, oldest first; the queue is then empty.
    QList<QJsonObject> takeQueued(const QString &uid) { return m_queues.take(uid); }
    void clearQueues() { m_queues.clear(); }

private:
    Deliverer m_deliverer;
    QHash<QString, QList<QJsonObject>> m_queues;
    quint64 m_nextMessageId = 1;
};

inline ImMailbox &ImMailbox::shared()
{
    static ImMailbox mailbox;
    return mailbox;
}

inline ImMailbox::Outcome ImMailbox::push(const QString &uid, const QJsonArray &elements)
{
    const QJsonObject message {{QStringLiteral("type"), QStringLiteral("msg")},
        {QStringLiteral("id"), QString::number(m_nextMessageId++)},
        {QStringLiteral("from"), QStringLiteral("administrator")},
        {QStringLiteral("elements"), elements}};
    if (m_deliverer && m_deliverer(uid, message))
        return Outcome {true, 0};
    QList<QJsonObject> &queue = m_queues[uid];
    queue.append(message);
    while (queue.size() > QueueLimit)
        queue.removeFirst();
    return Outcome {false, int(queue.size())};
}

inline ImMailbox::Outcome ImMailbox::pushCustom(const QString &uid, const QByteArray &text)
{
    return push(uid,
        QJsonArray {QJsonObject {{QStringLiteral("type"), CustomElementType},
            {QStringLiteral("data"), QString::fromLatin1(text.toBase64())}}});
}

} // namespace standin
