/*
 * Copies the common pattern fields from and to records and converts the clip window from ticks to
 * seconds. Every conversion goes through the current project's tempo map, so the same ticks can
 * give other seconds once the pattern moves.
 */
#include "Component/Project/Pattern/BasePattern.h"

#include "Component/Project/Project.h"

namespace {

// Without a project each time is 0, which makes the clip times below 0 as well.
double projectTime(qint64 tick)
{
    const Project *project = Project::instance();
    return project ? project->pos2Time(static_cast<double>(tick)) : 0.0;
}

} // namespace

BasePattern::BasePattern(const std::shared_ptr<PatternInfo> &info)
{
    applyMetaInfo(info);
}

BasePattern::~BasePattern() = default;

QString BasePattern::defaultName() const
{
    const Project *project = Project::instance();
    return project ? project->getPatternIndexName(this) : QString();
}

void BasePattern::applyMetaInfo(const std::shared_ptr<PatternInfo> &info)
{
    if (!info)
        return;
    m_pos = info->pos;
    m_dur = info->dur;
    m_clipPos = info->clipPos;
    m_clipDur = info->clipDur;
    m_enabled = info->enabled;
    m_name = info->name;
}

void BasePattern::fillMetaInfo(const std::shared_ptr<PatternInfo> &info) const
{
    if (!info)
        return;
    info->pos = m_pos;
    info->dur = m_dur;
    info->clipPos = m_clipPos;
    info->clipDur = m_clipDur;
    info->enabled = m_enabled;
    info->name = m_name;
}

double BasePattern::clipBeginSec() const
{
    return projectTime(static_cast<qint64>(m_pos) + m_clipPos) - projectTime(m_pos);
}

double BasePattern::clipDurSec() const
{
    const qint64 clipStart = static_cast<qint64>(m_pos) + m_clipPos;
    return projectTime(clipStart + m_clipDur) - projectTime(clipStart);
}

// Sums are widened to 64 bits before adding. With start 480, clip position 240 and clip length
// 960, this is time(1680) minus time(480).
double BasePattern::clipEndSec() const
{
    return projectTime(static_cast<qint64>(m_pos) + m_clipPos + m_clipDur) - projectTime(m_pos);
}
