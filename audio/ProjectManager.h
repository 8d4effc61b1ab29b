#pragma once

#include <atomic>

namespace qov {

class AudioContext;

// Holds the engine's one audio context. Any thread may read the current context; creating
// and releasing it happen while no other application thread calls into the engine.
class ProjectManager
{
public:
    // Any thread.
    static ProjectManager *shared();

    // Makes the device manager first, so that it (and the output callback a context detaches
    // from) outlives the context at process exit.
    ProjectManager();
    ~ProjectManager();
    ProjectManager(const ProjectManager &) = delete;
    ProjectManager &operator=(const ProjectManager &) = delete;

    // Application thread. Creates the context when none exists; otherwise keeps the current one.
    void createAudioContext();
    // Application thread. Clears the current pointer first, waits for the reports already
    // handed to the notifier (one may still call into the context; not when called from the
    // notifier thread), then destroys the context.
    void releaseAudioContext();
    // Any thread. The current context or null.
    AudioContext *getCurrentAudioContext() const;

private:
    std::atomic<AudioContext *> m_context {nullptr};
};

} // namespace qov
