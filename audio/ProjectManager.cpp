#include "ProjectManager.h"

#include "EngineNotifier.h"
#include "device/AudioDeviceManager.h"
#include "device/OutputAudioCallback.h"
#include "process/AudioContext.h"

namespace qov {

ProjectManager *ProjectManager::shared()
{
    static ProjectManager manager;
    return &manager;
}

ProjectManager::ProjectManager()
{
    AudioDeviceManager::sharedManager();
}

ProjectManager::~ProjectManager()
{
    releaseAudioContext();
}

void ProjectManager::createAudioContext()
{
    if (m_context.load(std::memory_order_acquire))
        return;
    // The context's nodes report through the notifier from the audio thread, which must
    // never be the one to start it.
    EngineNotifier::start();
    m_context.store(new AudioContext(), std::memory_order_release);
}

void ProjectManager::releaseAudioContext()
{
    AudioContext *context = m_context.exchange(nullptr, std::memory_order_acq_rel);
    if (!context)
        return;
    // Render blocks and queued reports may still hold the pointer they fetched.
    AudioDeviceManager::sharedManager()->getOutputAudioCallback()->waitForRenderBlocks();
    if (!EngineNotifier::isNotifierThread())
        EngineNotifier::waitUntilDelivered();
    delete context;
}

AudioContext *ProjectManager::getCurrentAudioContext() const
{
    return m_context.load(std::memory_order_acquire);
}

} // namespace qov
