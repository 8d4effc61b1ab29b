#include "Component/Project/Singer/SingerMix.h"

#include <QCoreApplication>

#include "Component/Project/Singer/EmptySinger.h"

SingerMix::SingerMix(const SingerMixInfo &info)
    : m_name(info.name)
    , m_state(info.state)
{ }

std::pair<QString, bool> SingerMix::finalName() const
{
    if (!m_name.isEmpty())
        return {m_name, true};
    switch (m_state) {
    case SingerState::Saved:
    case SingerState::Changed:
        return {m_name, true};
    case SingerState::Unsaved:
        return {QCoreApplication::translate("Singer", "未保存混合"), false};
    default:
        // An unmixed official singer is named by the official registry, which does not
        // exist yet: every unnamed unmixed voice shows the empty singer's name.
        return {EmptySinger::defaultName(), false};
    }
}
