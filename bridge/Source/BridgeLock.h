#pragma once

#include <string>

// The machine-wide claim on the bridge: an open-file-description lock on
// "~/QOV_Studio/Bridge/qovstudiovst.lock" (0600, a regular file of ours, no links). The lock
// lasts while this object holds it, and goes with the process however it ends.
class BridgeLock
{
public:
    BridgeLock() = default;
    ~BridgeLock();
    BridgeLock(const BridgeLock &) = delete;
    BridgeLock &operator=(const BridgeLock &) = delete;

    enum class Failure {
        None,
        NoHome, // HOME unset or not absolute
        Folder, // the data or bridge folder is not a private folder of this user
        Unusable, // the lock file is a link, not regular, shared or another user's, or won't open
        Held, // another holder has it
    };

    // One attempt, no waiting: false when another holder has it or the file is not ours.
    bool enter();
    void exit();
    bool isEntered() const { return m_fd >= 0; }
    // Why the last enter() failed; None after a successful one.
    Failure lastFailure() const { return m_failure; }

    // "<HOME>/QOV_Studio/Bridge/qovstudiovst.lock"; empty without a usable HOME.
    static std::string lockFilePath();

private:
    bool fail(Failure failure);

    int m_fd = -1;
    Failure m_failure = Failure::None;
};
