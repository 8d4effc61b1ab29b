#pragma once

#include <QList>
#include <QUndoCommand>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/MetaParameters.h"
#include "Feature/Create/UndoStack/SingPatternCommandTarget.h"

class SingNote;
class SingPattern;
class SingPatternEditState;

// The base of the parameter-panel commands. Like every piano-roll command it works on the
// pattern the editor showed when it was made (see SingPatternCommandTarget).
class FacePBaseCommand : public QUndoCommand
{
public:
    explicit FacePBaseCommand(SingPatternEditState *state, QUndoCommand *parent = nullptr);

    SingPatternEditState *state() const { return m_target.state(); }
    std::shared_ptr<SingPattern> pattern() const { return m_target.pattern(); }

protected:
    // Marks each (begin, end) of pattern ticks dirty at level 6 (new AI parameters and new
    // audio for the pieces there), then repaints.
    void markRangesDirty(const QList<std::pair<int, int>> &tickRanges) const;

    SingPatternCommandTarget m_target;
};

// New breath lengths (ticks before the note) for several notes.
class FacePBreathCommand : public FacePBaseCommand
{
public:
    struct BrChangeInfo
    {
        BrChangeInfo(std::shared_ptr<SingNote> note, int oldBrLen, int newBrLen)
            : note(std::move(note))
            , oldBrLen(oldBrLen)
            , newBrLen(newBrLen)
        { }

        std::shared_ptr<SingNote> note;
        int oldBrLen = 0;
        int newBrLen = 0;
    };

    FacePBreathCommand(
        SingPatternEditState *state, QList<BrChangeInfo> changes, QUndoCommand *parent = nullptr);
    ~FacePBreathCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(bool useNew);

    QList<BrChangeInfo> m_changes;
};

// Replaces parameter bundles: bundle i of either list is written at the start tick of old
// bundle i, so a bundle taken from elsewhere lands where the old one was.
class FacePChangeCommand : public FacePBaseCommand
{
public:
    // Both lists have the same length.
    FacePChangeCommand(SingPatternEditState *state, QList<MetaParameters> oldParams,
        QList<MetaParameters> newParams, QUndoCommand *parent = nullptr);
    ~FacePChangeCommand() override;

    void undo() override;
    void redo() override;

private:
    QList<MetaParameters> m_oldParams;
    QList<MetaParameters> m_newParams;
    std::function<void(QList<MetaParameters>)> m_applyParams;
};

// Clears the curves over the bundles' ranges (all but voiced/unvoiced) and writes the
// bundles back on undo.
class FacePDeleteCommand : public FacePBaseCommand
{
public:
    FacePDeleteCommand(
        SingPatternEditState *state, QList<MetaParameters> params, QUndoCommand *parent = nullptr);
    ~FacePDeleteCommand() override;

    void undo() override;
    void redo() override;

private:
    QList<std::pair<int, int>> ranges() const;

    QList<MetaParameters> m_params;
    std::function<void()> m_restoreFn;
    std::function<void()> m_clearFn;
};
