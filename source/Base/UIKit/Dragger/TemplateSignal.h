#pragma once

#include "Base/Core/Task/TaskSignalCarrier.h"

#include <utility>

// One typed signal of a class template, which moc cannot give signals: a carrier object
// per signal, emitted and connected through the task family's typed helpers, so Qt's
// connection rules (context object, connection type, queued delivery) all hold.
// A member of the template, owned by value; GUI thread only like its owners.
template <typename... Args>
class TemplateSignal
{
public:
    void emitSignal(Args... args)
    {
        qov::detail::TypedFinished<Args...>::emitOn(&m_carrier, std::move(args)...);
    }

    // f is called with the signal's arguments in context's thread; the connection ends
    // with context or with the owner of this signal.
    template <typename F>
    QMetaObject::Connection connect(
        const QObject *context, F &&f, Qt::ConnectionType type = Qt::AutoConnection) const
    {
        return qov::detail::TypedFinished<Args...>::connect(
            &m_carrier, context, std::forward<F>(f), type);
    }

private:
    TaskSignalCarrier m_carrier;
};
