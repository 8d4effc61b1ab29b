#include "Base/SingletonDefine/SingletonHelper.h"

#include "Base/Core/Log/QOVLog.h"

namespace {

enum class RegistryState { NeverCreated, Alive, Destroyed };
std::atomic<RegistryState> s_registryState {RegistryState::NeverCreated};
std::atomic<const SingletonHelper *> s_processHelper {nullptr};

} // namespace

SingletonHelper *singletonHelper()
{
    if (s_registryState.load(std::memory_order_acquire) == RegistryState::Destroyed)
        return nullptr;
    static SingletonHelper *const s_helper = [] {
        static SingletonHelper helper; // its destruction at process exit tears down if main did not
        s_processHelper.store(&helper, std::memory_order_release);
        s_registryState.store(RegistryState::Alive, std::memory_order_release);
        return &helper;
    }();
    if (s_registryState.load(std::memory_order_acquire) == RegistryState::Destroyed)
        return nullptr;
    return s_helper;
}

SingletonHelper::~SingletonHelper()
{
    destroyAll();
}

bool SingletonHelper::isTearingDown() const
{
    return m_tearingDown.load(std::memory_order_acquire);
}

void SingletonHelper::destroyAll()
{
    if (m_tearingDown.exchange(true, std::memory_order_acq_rel))
        return;
    std::vector<std::function<void()>> destroyers;
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        destroyers = m_destroyers;
    }
    // First created, first destroyed; no lock is held, so destructors may call accessors.
    for (const auto &destroy : destroyers)
        destroy();
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        m_objects.clear();
        m_destroyers.clear();
    }
    if (this == s_processHelper.load(std::memory_order_acquire))
        s_registryState.store(RegistryState::Destroyed, std::memory_order_release);
}

void SingletonHelper::logRefusedInsert()
{
    QOV_LOG_CRITICAL << "insert() called when singleton destructing process is running."
                     << "You can't do this since if you want, you're losing your mind."
                     << "insert() will returning -1, and an assert would follow.";
}

void SingletonHelper::logRefusedGet()
{
    QOV_LOG_WARN << "get() called when singleton destructing process is running."
                 << "You shouldn't really do this since it's definitely a bad design."
                 << "get() will returning null since it's hard(though possible) to track"
                 << "whether the requested singleton instance is destroyed or not.";
}
