#include "Base/UIKit/Button/ToggleGroup.h"

void ToggleGroup::addToggle(Toggle *toggle)
{
    m_toggles.append(toggle);
}

void ToggleGroup::removeToggle(Toggle *toggle)
{
    m_toggles.removeOne(toggle);
}
