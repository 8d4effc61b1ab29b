#pragma once

#include <QList>

#include <memory>

#include "Component/Project/ParametersInfo.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingPatternInfo.h"

// The live sing pattern: its notes in the note order, and its curves. So far it keeps the
// notes and hands its curves back as it got them; the dense curve layers come with the
// sing pattern model. Always created behind a shared pointer. GUI thread only.
class SingPattern : public BasePattern, public std::enable_shared_from_this<SingPattern>
{
public:
    // The notes are taken in record order (records keep them sorted).
    explicit SingPattern(const std::shared_ptr<SingPatternInfo> &info);
    ~SingPattern() override;

    // A SingPatternInfo of the pattern with its own copies of the curve segments.
    std::shared_ptr<PatternInfo> info() const override;

    const QList<std::shared_ptr<SingNote>> &notes() const { return m_notes; }

private:
    QList<std::shared_ptr<SingNote>> m_notes;
    ParametersInfo m_parameters;
};
