#pragma once

#include <QString>

#include <utility>

#include "Component/Project/Singer/SingerMixInfo.h"

// The live singer mix of a sing track, made from its recipe. Only the naming part is
// here so far; the composition needs the seed registry. GUI thread only.
class SingerMix
{
public:
    explicit SingerMix(const SingerMixInfo &info);

    const QString &name() const { return m_name; }
    SingerState state() const { return m_state; }

    // The text shown for the mix and whether it is a proper name (false: a placeholder).
    std::pair<QString, bool> finalName() const;

private:
    QString m_name;
    SingerState m_state = SingerState::Unmixed;
};
