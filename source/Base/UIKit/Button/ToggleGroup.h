#pragma once

#include <QList>

class Toggle;

// A plain list of toggles with radio-button rules. Owned by whoever made it and must
// outlive its toggles: each toggle leaves the list when destroyed; the group tells its
// toggles nothing. GUI thread only.
class ToggleGroup
{
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup &) = delete;
    ToggleGroup &operator=(const ToggleGroup &) = delete;

    bool allowAllOff() const { return m_allowAllOff; }
    void setAllowAllOff(bool allow) { m_allowAllOff = allow; }

    // Appends; a toggle added twice is listed twice.
    void addToggle(Toggle *toggle);
    // Removes the first occurrence; nothing when absent.
    void removeToggle(Toggle *toggle);
    const QList<Toggle *> &toggles() const { return m_toggles; }

private:
    bool m_allowAllOff = true;
    QList<Toggle *> m_toggles;
};
