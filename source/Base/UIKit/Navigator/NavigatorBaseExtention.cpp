#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"

NavigatorBaseExtention::~NavigatorBaseExtention() = default;

void NavigatorBaseExtention::silentClose()
{
    m_isSilentClosed = true;
}

void NavigatorBaseExtention::chainedBringUp()
{ }
