/*
 * Cuts the notes of one pattern into pieces and passes the dirty levels set by edits on to them.
 * Marking goes through mark(), which acts at once or, between beginMergeDirty() and
 * endMergeDirty(), only records the highest level per piece. A rebuild asked for inside that
 * bracket waits too: endMergeDirty() hands out the levels first, then rebuilds, then sends the
 * signal it held back. Pieces are not deleted here but given up through abandon().
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"

SVSGroup::SVSGroup(
    const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern)
    : m_track(track)
    , m_pattern(pattern)
{ }

SVSGroup::~SVSGroup()
{
    // The list is emptied before the first abandon(), so whatever that call sets off finds a group
    // without pieces, not one half taken down.
    const QList<SVSPiece *> pieces = std::exchange(m_pieces, {});
    for (SVSPiece *piece : pieces)
        piece->abandon();
    m_mergedDirtyTypes.clear();
}

SVSDirtyType SVSGroup::dirtyType() const
{
    SVSDirtyType highest = SVSDirty::Clean;
    for (const SVSPiece *piece : m_pieces)
        highest = std::max(highest, piece->dirtyType());
    return highest;
}

void SVSGroup::resetNotes()
{
    // m_mergedDirtyTypes is keyed by piece pointers, so a rebuild in the middle of a bracket could
    // abandon pieces that still have a level recorded.
    if (m_merging) {
        m_resetPending = true;
        return;
    }
    const SVSDirtyType before = dirtyType();
    const QList<SingNoteGroup> noteGroups = SingNoteGroup::getNoteGroups(m_pattern);

    if (noteGroups.isEmpty()) {
        const QList<SVSPiece *> old = std::exchange(m_pieces, {});
        for (SVSPiece *piece : old)
            piece->abandon();
    } else {
        QList<SVSNote> notes;
        notes.reserve(noteGroups.size());
        for (const SingNoteGroup &noteGroup : noteGroups)
            notes.append(SVSNote(noteGroup));
        const QList<SVSSegment> segments
            = SVSSegmentation::splitSegment(SVSSegment(notes, SVSSegmentation::defaultEnd()));

        // The pool of old pieces still to be matched. A match leaves the pool, so two equal
        // segments cannot claim the same piece. With old pieces A, B, C and new segments equal to
        // A and C plus an unknown one, A and C are reused, one piece is created and B stays behind
        // to be dropped.
        QList<SVSPiece *> current = m_pieces;
        QList<SVSPiece *> rebuilt;
        rebuilt.reserve(segments.size());
        for (const SVSSegment &segment : segments) {
            const auto found = std::find_if(current.begin(), current.end(),
                [&segment](const SVSPiece *piece) { return piece->segment().equals(segment); });
            if (found != current.end()) {
                rebuilt.append(*found);
                current.erase(found);
                continue;
            }
            auto *piece = new SVSPiece(this, segment);
            // mark() leaves the pieces alone while merging, so a change that arrives here during a
            // bracket has another cause; it is held back and sent once at the end.
            connect(piece, &SVSPiece::dirtyTypeChanged, this, [this] {
                if (m_merging)
                    m_dirtyTypeChangePending = true;
                else
                    emit dirtyTypeChanged();
            });
            connect(piece, &SVSPiece::synthesisErrorOccurred, this,
                [this, piece] { emit synthesisErrorOccurred(piece); });
            rebuilt.append(piece);
        }

        // The dropped pieces give their audio and AI curves back before they go.
        for (SVSPiece *piece : current)
            piece->setDirty(SVSDirty::All);
        for (SVSPiece *piece : current) {
            m_pieces.removeOne(piece);
            piece->abandon();
        }
        m_pieces = rebuilt;
        for (SVSPiece *piece : m_pieces)
            piece->resetStatus();
    }

    // Compared with the level at entry, so a rebuild that leaves the highest level as it was adds
    // no signal here. piecesReseted goes out even if every piece was reused.
    if (dirtyType() != before)
        emit dirtyTypeChanged();
    emit piecesReseted();
}

void SVSGroup::setAllDirty()
{
    for (SVSPiece *piece : m_pieces)
        mark(piece, SVSDirty::All);
}

void SVSGroup::setDirty(const std::shared_ptr<SingNote> &note)
{
    // The first piece that contains the note takes the mark and the search ends; a note in no
    // piece changes nothing.
    for (SVSPiece *piece : m_pieces) {
        if (piece->segment().contains(note)) {
            mark(piece, SVSDirty::All);
            return;
        }
    }
}

void SVSGroup::setDirty(double startSec, double endSec, SVSDirtyType type)
{
    // Leaving the loop early relies on the time order of the pieces. For pieces at 0-2, 3-5 and
    // 6-8 s and the range 2 to 4, the first two are marked and the third ends the loop.
    for (SVSPiece *piece : m_pieces) {
        if (piece->endTime() < startSec)
            continue;
        if (piece->startTime() > endSec)
            break;
        mark(piece, type);
    }
}

void SVSGroup::beginMergeDirty()
{
    // A flag, not a counter: brackets do not nest, and the first endMergeDirty() closes them.
    m_merging = true;
}

void SVSGroup::endMergeDirty()
{
    if (!m_merging)
        return;
    // Cleared before anything is replayed; otherwise resetNotes() below would merely postpone
    // itself again.
    m_merging = false;
    if (!m_mergedDirtyTypes.isEmpty()) {
        const QHash<SVSPiece *, SVSDirtyType> merged = std::exchange(m_mergedDirtyTypes, {});
        // In list order, so that the relayed signals come in time order.
        const QList<SVSPiece *> pieces = m_pieces;
        for (SVSPiece *piece : pieces) {
            const auto it = merged.constFind(piece);
            if (it != merged.constEnd())
                piece->setDirty(it.value());
        }
    }
    if (m_resetPending) {
        m_resetPending = false;
        resetNotes();
    }
    if (m_dirtyTypeChangePending) {
        m_dirtyTypeChangePending = false;
        emit dirtyTypeChanged();
    }
}

bool SVSGroup::enabled() const
{
    if (!m_track || !m_pattern)
        return false;
    if (RIRAudioGraphModel::instance()->isTrackActuallyMuted(m_track))
        return false;
    if (m_track->singer().getComposition().isEmpty())
        return false;
    return m_pattern->isEnabled();
}

void SVSGroup::mark(SVSPiece *piece, SVSDirtyType type)
{
    if (!m_merging) {
        piece->setDirty(type);
        return;
    }
    // Levels only rise within a bracket: a lower one that follows SVSDirty::All leaves All in
    // place.
    const auto it = m_mergedDirtyTypes.find(piece);
    if (it == m_mergedDirtyTypes.end())
        m_mergedDirtyTypes.insert(piece, type);
    else
        it.value() = std::max(it.value(), type);
}
