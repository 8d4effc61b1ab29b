#pragma once

#include <QPointer>

#include <memory>

class SingNote;
class SingNoteGraphicsObject;
class SingPattern;
class SingPatternEditGraphicsScene;
class SingPatternEditState;
class SVSGroup;

// The sing pattern a piano-roll command was made for: the one the editor showed then.
// Undo and redo always work on it, never on whatever pattern the editor shows at that
// moment; the editor's own steps (items, repaints, selection notices) run only while the
// editor still shows it. A plain value: functions that outlive their command may copy it.
// GUI thread only.
class SingPatternCommandTarget
{
public:
    explicit SingPatternCommandTarget(SingPatternEditState *state);
    // A given pattern instead of the shown one; null: the shown one.
    SingPatternCommandTarget(SingPatternEditState *state, std::shared_ptr<SingPattern> pattern);

    SingPatternEditState *state() const;
    // Null when the editor showed none.
    std::shared_ptr<SingPattern> pattern() const { return m_pattern; }
    // The editor shows the remembered pattern.
    bool isShown() const;
    // The editor shows what it showed when the command was made, a pattern or none.
    bool showsAsMade() const;
    // The editor's scene, only while it shows the remembered pattern.
    SingPatternEditGraphicsScene *shownScene() const;
    // The note's item on that scene; null when there is none or another pattern is shown.
    SingNoteGraphicsObject *shownItemFor(const std::shared_ptr<SingNote> &note) const;
    // The remembered pattern's synthesis group, null when it has none.
    SVSGroup *synthesisGroup() const;
    // Project seconds of a tick of the remembered pattern (0 is its start).
    double timeOf(double patternTick) const;
    // Repaints the editor's visible part, only while it shows the remembered pattern.
    void visionUpdate() const;

private:
    QPointer<SingPatternEditState> m_state;
    std::shared_ptr<SingPattern> m_pattern;
};
