#include "Base/UIKit/Button/Toggle.h"

#include "Base/UIKit/Button/ToggleGroup.h"

Toggle::Toggle(QWidget *parent)
    : Button(parent)
{
    connect(this, &Button::mousePress, this, [this]() { setChecked(!m_checked); });
}

Toggle::~Toggle()
{
    if (m_group)
        m_group->removeToggle(this);
}

void Toggle::setChecked(bool checked)
{
    if (checked == m_checked)
        return;

    if (m_group) {
        // A copy: slots of checkedChange may regroup toggles while we walk the list.
        const QList<Toggle *> others = m_group->toggles();
        if (checked) {
            for (Toggle *other : others) {
                if (other != this && other->isChecked())
                    other->setCheckedWithoutToggleGroup(false);
            }
        } else if (!m_group->allowAllOff()) {
            bool anotherChecked = false;
            for (const Toggle *other : others) {
                if (other != this && other->isChecked()) {
                    anotherChecked = true;
                    break;
                }
            }
            if (!anotherChecked)
                return;
        }
    }

    m_checked = checked;
    emit checkedChange(checked);
}

void Toggle::setCheckedWithoutToggleGroup(bool checked)
{
    m_checked = checked;
    emit checkedChange(checked);
}

void Toggle::syncChecked(bool checked)
{
    m_checked = checked;
}

void Toggle::setToggleGroup(ToggleGroup *group)
{
    if (m_group)
        m_group->removeToggle(this);
    m_group = group;
    if (m_group)
        m_group->addToggle(this);
}
