#pragma once

#include <QList>
#include <QUndoCommand>

#include <memory>

#include "../PianoRollFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/DataParamInfo.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"
#include "Feature/Clipboard/QOVClipboard.h"

// What copy, cut, paste and deletion may change of a pattern: the notes, one user curve,
// the pitch anchors and the length.
struct ClipPatternRecord
{
    QList<int> notes; // pos, dur, pitch per note
    QList<QString> lyrics;
    QList<float> energy;
    QList<double> anchors; // pos, pitch per anchor
    int dur = 0;

    bool operator==(const ClipPatternRecord &other) const
    {
        return notes == other.notes && lyrics == other.lyrics && energy == other.energy
            && anchors == other.anchors && dur == other.dur;
    }
};

inline ClipPatternRecord clipRecordOf(const std::shared_ptr<SingPattern> &pattern)
{
    ClipPatternRecord record;
    for (const auto &n : pattern->notes()) {
        record.notes << n->pos() << n->dur() << n->pitch();
        record.lyrics << n->lyric();
    }
    record.energy = pattern->getParams(0, 9600).energy.data();
    for (const auto &group : pattern->pitchDeltaAnchors().uiinfo()) {
        for (const AnchorUIInfo &anchor : group)
            record.anchors << anchor.pos << anchor.pitch;
    }
    record.dur = pattern->dur();
    return record;
}

// Every curve of [start, start + length) set to value (real curves marked valid).
inline MetaParameters clipTestBundle(int start, int length, float value)
{
    const QList<float> values(length, value);
    const QList<bool> set(length, true);
    const MetaRealParamInfo real(DataParamInfo(start, values), set);
    const MetaParamInfo plain(DataParamInfo(start, values));
    return MetaParameters(real, plain, plain, plain, plain, plain, real, real, real, real, real);
}

// The piano roll at global tick 1920, 9600 ticks long, not shown, with "la" [480, 960),
// its continuation "-" [960, 1440) and "li" [2400, 2880); the action focus on notes and an
// empty clipboard. Anchor commands ask the studio's toolbar for their tool, which logs an
// assertion here.
class ClipboardFixture : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec la = SVSTestSupport::span(480, 480);
        SVSTestSupport::NoteSpec tenuto = SVSTestSupport::span(960, 480);
        tenuto.lyric = QStringLiteral("-");
        tenuto.pitch = 62;
        SVSTestSupport::NoteSpec li = SVSTestSupport::span(2400, 480);
        li.lyric = QStringLiteral("li");
        li.pitch = 64;
        return {la, tenuto, li};
    }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        m_expectedAssertion = QStringLiteral("getMainStudioWidget");
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
        ActionFocus::instance()->grabFocus(ActionFocus::Note);
    }

    void releaseBeforeEditor() override
    {
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
    }

    RIRUndoStack *undo() { return RIRUndoStack::instance(); }
    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    SingNoteGraphicsObject *itemOf(const std::shared_ptr<SingNote> &n)
    {
        return pianoScene()->getNoteItemFor(n);
    }
    float energyAt(int tick) { return pattern()->getParams(tick, tick).energy.data().value(0); }
    // The value of a tick no test writes.
    float untouched() { return energyAt(9000); }

    // Only these notes selected, the range spanning them.
    void selectOnly(const QList<int> &indexes)
    {
        pianoScene()->clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
        m_state->updateHorizontalSelectionFromSelectedNotes();
    }
    void setCaret(int sceneTick)
    {
        m_state->askCaretChange(m_state->currTrackIndex(), sceneTick, true);
    }
    void addAnchors(double from, double to, double pitch)
    {
        pattern()->pitchDeltaAnchors().insert(
            QList<AnchorUIInfo> {AnchorUIInfo(from, pitch, 0, false),
                AnchorUIInfo(to, pitch + 0.5, 0, false)},
            nullptr);
    }
    QList<std::shared_ptr<SingNote>> notesAt(int pos)
    {
        QList<std::shared_ptr<SingNote>> found;
        for (const auto &n : pattern()->notes()) {
            if (n->pos() == pos)
                found << n;
        }
        return found;
    }
    const NoteClip &clip() { return QOVClipboard::instance()->getNotes(); }
};
