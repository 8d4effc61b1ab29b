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

    // One attempt, no waiting: false when another holder has it or the file is not ours.
    bool enter();
    void exit();
    bool isEntered() const { return m_fd >= 0; }

    // "<HOME>/QOV_Studio/Bridge/qovstudiovst.lock"; empty without a usable HOME.
    static std::string lockFilePath();

private:
    int m_fd = -1;
};
