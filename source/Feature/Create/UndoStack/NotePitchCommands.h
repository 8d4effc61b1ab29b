#pragma once

#include <QList>
#include <QUndoCommand>

#include <memory>
#include <optional>

#include "Base/Utils/Range/RangeF.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"

class AnchorChangeInfo;
class AnchorGroups;
class SingNote;
class SingPattern;
class SingPatternEditState;
struct VibratoInfo;

// The base of the pitch-tool commands. Like every piano-roll command it works on the
// pattern the editor showed when it was made (see SingPatternCommandTarget).
class NotePitchBaseCommand : public QUndoCommand
{
public:
    explicit NotePitchBaseCommand(SingPatternEditState *state, QUndoCommand *parent = nullptr);
    // For a given pattern (null: the shown one), e.g. a gesture ended after the editor
    // switched to another pattern.
    NotePitchBaseCommand(SingPatternEditState *state, std::shared_ptr<SingPattern> pattern,
        QUndoCommand *parent);

    SingPatternEditState *state() const { return m_target.state(); }
    std::shared_ptr<SingPattern> pattern() const { return m_target.pattern(); }

protected:
    // Marks the ranges (seconds) dirty in the pattern's synthesis group at the level, then
    // repaints.
    void markDirtyAndRepaint(
        const QList<RangeF> &ranges, SVSDirtyType level = SVSDirty::Breathiness) const;

    SingPatternCommandTarget m_target;
};

// One finished gesture of the anchor tool, kept as the anchor groups' change records.
class NotePitchAnchorCommand : public NotePitchBaseCommand
{
public:
    // What switchToAnchorTool asks of the pattern toolbar.
    struct ToolSwitch
    {
        PianoTools::ToolMode mode = PianoTools::PTM_Mouse;
        int tool = 0;
        std::optional<int> menuValue;
    };

    // Takes over the records, which the tool has applied while recording them. needApply
    // true: they are reverted at once (undo) and the first redo, on push, applies them
    // again; false: the first redo leaves the anchors as they are.
    NotePitchAnchorCommand(SingPatternEditState *state, const QList<AnchorChangeInfo *> &changes,
        QUndoCommand *parent, bool needApply);
    // The records belong to pattern (null: the shown one).
    NotePitchAnchorCommand(SingPatternEditState *state, std::shared_ptr<SingPattern> pattern,
        const QList<AnchorChangeInfo *> &changes, QUndoCommand *parent, bool needApply);
    ~NotePitchAnchorCommand() override;

    void undo() override;
    void redo() override;

    // The records' tick spans as project seconds, merged; empty without a pattern.
    QList<RangeF> ranges() const;
    // Back to the tool the gesture was made with; logs an assertion without a studio.
    void switchToAnchorTool() const;
    // For a gesture that the editor ended by leaving its tool: the step is made (and pushed)
    // under the new tool, but later undo and redo go back to the gesture's own.
    void setGestureTool(int toolMode, int tool);
    // What undo and redo ask of the toolbar.
    ToolSwitch toolRequest() const { return toolSwitchFor(m_toolMode, m_tool); }
    // The toolbar request for a tool chosen in a mode: the anchor tool is a menu entry of
    // the pitch pen's control.
    static ToolSwitch toolSwitchFor(int toolMode, int tool);

private:
    static void replay(AnchorGroups &groups, AnchorChangeInfo *change, bool forward);

    QList<AnchorChangeInfo *> m_changes;
    bool m_skipFirstRedo = false;
    int m_toolMode = PianoTools::PTM_Mouse;
    int m_tool = 0;
};

// New vibratos for notes; the notes whose vibrato remains become the vibrato selection.
class NotePitchVibratoCommand : public NotePitchBaseCommand
{
public:
    struct VibratoChangeInfo
    {
        VibratoChangeInfo(std::shared_ptr<SingNote> note, std::shared_ptr<VibratoInfo> before,
            std::shared_ptr<VibratoInfo> after);

        std::shared_ptr<SingNote> note;
        // Null: no vibrato.
        std::shared_ptr<VibratoInfo> before;
        std::shared_ptr<VibratoInfo> after;
    };

    NotePitchVibratoCommand(SingPatternEditState *state, QList<VibratoChangeInfo> changes,
        QUndoCommand *parent = nullptr);
    // The notes belong to pattern (null: the shown one).
    NotePitchVibratoCommand(SingPatternEditState *state, std::shared_ptr<SingPattern> pattern,
        QList<VibratoChangeInfo> changes, QUndoCommand *parent = nullptr);
    ~NotePitchVibratoCommand() override;

    void undo() override;
    void redo() override;

    // Each changed note's span as project seconds, in change order.
    QList<RangeF> ranges() const;

private:
    void apply(bool useAfter);

    QList<VibratoChangeInfo> m_changes;
};
