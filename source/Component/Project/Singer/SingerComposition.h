#pragma once

#include <QtGlobal>

#include "Component/Project/Singer/SingerCompositionInfo.h"

// One voice seed of a singer mix with its timbre and style weights and the weight lock the
// voice-mix editor sets. The code never changes once made. Any thread.
class SingerComposition
{
public:
    SingerComposition() = default;
    explicit SingerComposition(const SingerCompositionInfo &info);

    SingerCompositionInfo info() const;

    qint64 code() const { return m_code; }
    double timbre() const { return m_timbre; }
    void setTimbre(double timbre) { m_timbre = timbre; }
    double style() const { return m_style; }
    void setStyle(double style) { m_style = style; }
    bool lock() const { return m_lock; }
    void setLock(bool lock) { m_lock = lock; }

    bool operator==(const SingerComposition &other) const
    {
        return m_code == other.m_code && m_timbre == other.m_timbre && m_style == other.m_style
            && m_lock == other.m_lock;
    }
    bool operator!=(const SingerComposition &other) const { return !(*this == other); }

private:
    qint64 m_code = 0;
    double m_timbre = 0.0;
    double m_style = 0.0;
    bool m_lock = false;
};
