/*
 * Converts between the live gain and its record, tolerating a null one.
 */
#include "Component/Project/Track/Master.h"

Master::Master(const std::shared_ptr<MasterInfo> &info)
    : m_gain(info ? info->gain : 0.0f)
{ }

std::shared_ptr<MasterInfo> Master::info() const
{
    return std::make_shared<MasterInfo>(m_gain);
}
