#include "Component/Project/Pattern/SingPattern.h"

SingPattern::SingPattern(const std::shared_ptr<SingPatternInfo> &info)
    : BasePattern(info)
{
    if (!info)
        return;
    for (const auto &note : info->notes) {
        if (note)
            m_notes.append(std::make_shared<SingNote>(note));
    }
    m_parameters = info->parameters.deepCopy();
}

SingPattern::~SingPattern() = default;

std::shared_ptr<PatternInfo> SingPattern::info() const
{
    auto record = SingPatternInfo::constructEmpty();
    fillMetaInfo(record);
    for (const auto &note : m_notes)
        record->notes.append(note->info());
    record->parameters = m_parameters.deepCopy();
    return record;
}
