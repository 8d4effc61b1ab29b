#pragma once

#include <QString>

#include <memory>

#include "Component/Project/IName.h"
#include "Component/Project/PatternInfo.h"

// The common part of every pattern: name, start tick in the project, length, clip window
// (ticks from the pattern start) and enabled flag. Times in seconds go through the
// project's tempo map. Live patterns are held by shared pointers. GUI thread only.
class BasePattern : public IName
{
public:
    // Takes pos, dur, clip, enabled and name from the record.
    explicit BasePattern(const std::shared_ptr<PatternInfo> &info);

    QString rawName() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    // The pattern's index name in the project.
    QString defaultName() const override;
    ~BasePattern() override;
    virtual void setDur(int dur) { m_dur = dur; }
    // The pattern as a record of its own kind.
    virtual std::shared_ptr<PatternInfo> info() const = 0;

    // Copy the six common fields from or into a record (nothing for a null record).
    void applyMetaInfo(const std::shared_ptr<PatternInfo> &info);
    void fillMetaInfo(const std::shared_ptr<PatternInfo> &info) const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    int dur() const { return m_dur; }
    int clipPos() const { return m_clipPos; }
    void setClipPos(int clipPos) { m_clipPos = clipPos; }
    int clipDur() const { return m_clipDur; }
    void setClipDur(int clipDur) { m_clipDur = clipDur; }

    // Seconds from the pattern start to the clip start, of the clip, and to the clip end.
    double clipBeginSec() const;
    double clipDurSec() const;
    double clipEndSec() const;

private:
    QString m_name;
    int m_pos = 0;
    int m_dur = 0;
    int m_clipPos = 0;
    int m_clipDur = 0;
    bool m_enabled = true;
};
