#pragma once

#include <QMetaType>
#include <QObject>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// Qt's moc cannot give class templates signals, so every typed "finished" of the task
// family travels through this one signal: the results are packed into a shared tuple
// whose type only the matching template packs and unpacks. Connections keep all of Qt's
// rules (context object, connection type, queued delivery across threads).
class TaskSignalCarrier : public QObject
{
    Q_OBJECT

public:
    using Payload = std::shared_ptr<const void>;

    explicit TaskSignalCarrier(QObject *parent = nullptr);

Q_SIGNALS:
    void finishedErased(const TaskSignalCarrier::Payload &results);
};

Q_DECLARE_METATYPE(TaskSignalCarrier::Payload)

namespace qov::detail {

// Emits and connects the typed signal finished(Args...) of a carrier.
template <typename... Args>
struct TypedFinished
{
    using Tuple = std::tuple<std::decay_t<Args>...>;

    static void emitOn(TaskSignalCarrier *carrier, Args... args)
    {
        Q_EMIT carrier->finishedErased(std::make_shared<const Tuple>(std::move(args)...));
    }

    // f is called with all the results; its parameters are checked at compile time.
    template <typename F>
    static QMetaObject::Connection connect(
        const TaskSignalCarrier *carrier, const QObject *context, F &&f, Qt::ConnectionType type)
    {
        static_assert(std::is_invocable_v<std::decay_t<F> &, const std::decay_t<Args> &...>,
            "the handler must take the signal's arguments");
        return QObject::connect(
            carrier, &TaskSignalCarrier::finishedErased, context,
            [fn = std::forward<F>(f)](const TaskSignalCarrier::Payload &payload) mutable {
                std::apply(fn, *static_cast<const Tuple *>(payload.get()));
            },
            type);
    }
};

} // namespace qov::detail
