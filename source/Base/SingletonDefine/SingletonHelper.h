#pragma once

#include <QtGlobal>

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

// The registry that owns every application-wide singleton. An object is registered when
// its class's instance() first completes and is destroyed at teardown, in creation order.
// Teardown runs once: main calls destroyAll() before the application object goes; the
// registry's own destruction at process exit runs it for paths that never reached main's.
// Any thread.
class SingletonHelper
{
public:
    SingletonHelper() = default;
    ~SingletonHelper();
    SingletonHelper(const SingletonHelper &) = delete;
    SingletonHelper &operator=(const SingletonHelper &) = delete;

    // Registers the object and returns its id, or -1 (object not taken) during teardown.
    template <typename T>
    qint64 insert(T *object);

    // The object registered under id; null for an unknown id and during teardown. Reading
    // an id as another class throws std::bad_any_cast.
    template <typename T>
    T *get(qint64 id);

    bool isTearingDown() const;

    // Destroys every registered object, first created first; later calls do nothing.
    void destroyAll();

private:
    static void logRefusedInsert();
    static void logRefusedGet();

    // Read by every instance() call: a flag, never a lock.
    std::atomic<bool> m_tearingDown {false};
    std::mutex m_listMutex;
    std::vector<std::any> m_objects;
    std::vector<std::function<void()>> m_destroyers;
};

// The process-wide registry; null once it has been torn down.
SingletonHelper *singletonHelper();

template <typename T>
qint64 SingletonHelper::insert(T *object)
{
    if (isTearingDown()) {
        logRefusedInsert();
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_objects.emplace_back(object);
    m_destroyers.emplace_back([object] { delete object; });
    return static_cast<qint64>(m_objects.size()) - 1;
}

template <typename T>
T *SingletonHelper::get(qint64 id)
{
    if (isTearingDown()) {
        logRefusedGet();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (id < 0 || id >= static_cast<qint64>(m_objects.size()))
        return nullptr;
    return std::any_cast<T *>(m_objects[static_cast<size_t>(id)]);
}

namespace qov::detail {

template <typename T>
T *createSingletonObject()
{
    if constexpr (std::is_constructible_v<T, std::nullptr_t>)
        return new T(nullptr);
    else
        return new T();
}

// One id, the object and one creation lock per class; both are published once the object
// is in the registry, so a first use from two threads still makes one object.
template <typename T>
struct SingletonSlot
{
    static inline std::atomic<qint64> id {-1};
    static inline std::atomic<T *> object {nullptr};
    static inline std::mutex creation;
};

} // namespace qov::detail

// The body of every T::instance(): creates T on first use (null parent), registers it and
// hands it out; null, without constructing anything, during and after teardown.
template <typename T>
T *singletonInstance()
{
    using Slot = qov::detail::SingletonSlot<T>;
    SingletonHelper *helper = singletonHelper();
    if (!helper)
        return nullptr;
    // The registered object without the registry's list lock: instance() sits on paint and
    // pointer-move paths. During teardown the registry answers (null, logged).
    if (T *object = Slot::object.load(std::memory_order_acquire);
        object && !helper->isTearingDown())
        return object;
    if (Slot::id.load(std::memory_order_acquire) < 0 && !helper->isTearingDown()) {
        std::lock_guard<std::mutex> lock(Slot::creation);
        if (Slot::id.load(std::memory_order_relaxed) < 0) {
            T *object = qov::detail::createSingletonObject<T>();
            const qint64 id = helper->insert<T>(object);
            if (id < 0)
                delete object; // teardown began meanwhile; the registry did not take it
            else {
                Slot::object.store(object, std::memory_order_release);
                Slot::id.store(id, std::memory_order_release);
            }
        }
    }
    return helper->get<T>(Slot::id.load(std::memory_order_acquire));
}
