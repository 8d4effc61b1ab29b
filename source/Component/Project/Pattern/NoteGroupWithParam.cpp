/*
 * Remembers the curve values under a note group by part and writes them back stretched after the
 * timing changes. The constructor fixes the old boundaries, storeParams must read the curves
 * before they change, and apply then cuts the group anew and matches old and new parts by index.
 */
#include "Component/Project/Pattern/NoteGroupWithParam.h"

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNoteGroup.h"

NoteGroupWithParam::NoteGroupWithParam(int leftBound, const SingNoteGroup &group, int rightBound)
    : m_positions(cut(leftBound, group, rightBound))
{
    // The group start sits at index heads + 1, after the breath and head starts. Boundaries 0, 90,
    // 100, 180, 200 with one head consonant give 180 - 100 = 80.
    const qsizetype heads = group.headConsonants().size();
    if (heads + 2 < m_positions.size())
        m_vowelParamLength = m_positions.at(heads + 2) - m_positions.at(heads + 1);
}

QList<int> NoteGroupWithParam::cut(int leftBound, const SingNoteGroup &group, int rightBound)
{
    Q_UNUSED(rightBound);
    if (group.isEmpty()) {
        QOV_LOG_WARN << "NoteGroupWithParam::cut: empty note group";
        return {};
    }
    QList<int> positions;
    // With left bound 50, breath at 30 and first head at 40, this gives 50 and the minimum below
    // pulls it back to 40, leaving an empty breath part that apply skips.
    positions.append(std::max(leftBound, group.brPos()));
    positions.append(group.effectiveHeadConsonantsPos());
    positions.append(group.pos());
    positions.append(group.effectiveTailConsonantsPos());
    positions.append(group.effectiveTailConsonantEnd());
    // The breath part never begins after the first head consonant (or the vowel).
    positions[0] = std::min(positions.at(0), positions.at(1));
    return positions;
}

void NoteGroupWithParam::storeParams(const SingNoteGroup &group)
{
    if (m_positions.size() < 2)
        return;
    const std::shared_ptr<SingPattern> pattern = group.pattern();
    if (!pattern) {
        QOV_LOG_WARN << "NoteGroupWithParam::storeParams: note group without a pattern";
        return;
    }
    for (qsizetype i = 0; i + 1 < m_positions.size(); ++i)
        m_params.append(pattern->getParams(m_positions.at(i), m_positions.at(i + 1)));
}

void NoteGroupWithParam::apply(int leftBound, const SingNoteGroup &group, int rightBound) const
{
    const std::shared_ptr<SingPattern> pattern = group.pattern();
    if (!pattern) {
        QOV_LOG_WARN << "NoteGroupWithParam::apply: note group without a pattern";
        return;
    }
    const QList<int> now = cut(leftBound, group, rightBound);
    // Old and new parts must correspond one to one; a changed consonant count has no rule.
    if (now.size() != m_positions.size()) {
        QOV_LOG_WARN << "NoteGroupWithParam::apply: the group's parts changed from"
                     << m_positions.size() - 1 << "to" << now.size() - 1;
        return;
    }
    // If storeParams stored nothing, the count is 0, or -1 for empty positions, and the loop does
    // not run.
    const qsizetype parts = std::min(m_params.size(), m_positions.size() - 1);
    for (qsizetype i = 0; i < parts; ++i) {
        if (m_positions.at(i) == m_positions.at(i + 1) || now.at(i) == now.at(i + 1))
            continue;
        pattern->setParams(m_params.at(i).scaleTo(now.at(i), now.at(i + 1)));
    }
}

QList<double> NoteGroupWithParam::noteGroupVowelLengths(const QList<SingNoteGroup> &groups)
{
    if (groups.isEmpty()) {
        QOV_LOG_WARN << "NoteGroupWithParam::noteGroupVowelLengths: no note groups";
        return {};
    }
    // One entry more than there are groups: starts 100 and 200 with tail begins 180 and 190 give
    // 100, 80, 0.
    QList<double> lengths;
    lengths.reserve(groups.size() + 1);
    lengths.append(groups.first().pos());
    for (const SingNoteGroup &group : groups)
        lengths.append(std::max(0, group.effectiveTailConsonantBegin() - group.pos()));
    return lengths;
}
