#include "Component/Project/Pattern/SingPattern.h"

namespace {

DataParamList copySegments(const DataParamList &segments)
{
    DataParamList result;
    result.reserve(segments.size());
    for (const auto &segment : segments)
        result.append(segment ? std::make_shared<DataParamInfo>(*segment) : segment);
    return result;
}

ParametersInfo copyParameters(const ParametersInfo &p)
{
    return ParametersInfo(p.anchorGroups, copySegments(p.pitchDelta), copySegments(p.energy),
        copySegments(p.tension), copySegments(p.breathiness), copySegments(p.falsetto),
        copySegments(p.gender), copySegments(p.realEnergy), copySegments(p.realTension),
        copySegments(p.realBreathiness), copySegments(p.realFalsetto), copySegments(p.vuv));
}

} // namespace

SingPattern::SingPattern(const std::shared_ptr<SingPatternInfo> &info)
    : BasePattern(info)
{
    if (!info)
        return;
    for (const auto &note : info->notes) {
        if (note)
            m_notes.append(std::make_shared<SingNote>(note));
    }
    m_parameters = copyParameters(info->parameters);
}

SingPattern::~SingPattern() = default;

std::shared_ptr<PatternInfo> SingPattern::info() const
{
    auto record = SingPatternInfo::constructEmpty();
    fillMetaInfo(record);
    for (const auto &note : m_notes)
        record->notes.append(note->info());
    record->parameters = copyParameters(m_parameters);
    return record;
}
