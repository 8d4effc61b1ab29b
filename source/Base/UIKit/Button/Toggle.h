#pragma once

#include "Base/UIKit/Button/Button.h"

class ToggleGroup;

// A button with a checked state that flips on every press (not on release) and may
// follow the radio rules of a ToggleGroup. GUI thread only.
class Toggle : public Button
{
    Q_OBJECT
public:
    explicit Toggle(QWidget *parent = nullptr);
    ~Toggle() override;

    bool isChecked() const { return m_checked; }
    // Applies the group's rules: checking unchecks the others first; unchecking the last
    // checked toggle of a group that forbids all off is refused. No signal when unchanged.
    void setChecked(bool checked);
    // Sets the state and emits checkedChange, always, ignoring the group.
    void setCheckedWithoutToggleGroup(bool checked);
    // Sets the state silently, for painted toggles that mirror a model.
    void syncChecked(bool checked);

    ToggleGroup *toggleGroup() const { return m_group; }
    // Leaves the old group and joins the new one (or none); the state is not touched.
    void setToggleGroup(ToggleGroup *group);

signals:
    void checkedChange(bool checked);

private:
    bool m_checked = false;
    ToggleGroup *m_group = nullptr;
};
