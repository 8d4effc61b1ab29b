/*
 * Holds the studio's copied content as a kind and a variant that change together, with a stack of
 * earlier states beside them. Setters, clear and restoreState write both and then emit changed();
 * getters pass through requireType before they open the variant. PatternClip can also work out its
 * own ranges, from a selection or from its entries.
 */
#include "Feature/Clipboard/QOVClipboard.h"

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/PatternInfo.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

// ---- PatternClip ---------------------------------------------------------------------------

void PatternClip::fillSelectionRangeFrom(TrackViewState *state)
{
    // With no state the ranges keep their former values.
    if (!state) {
        A_ASSERT(state);
        return;
    }
    horizontalRange = state->horizontalSelectionRange();
    verticalRange = state->verticalSelection();
}

void PatternClip::fillSelectionRangeByContent()
{
    // The first usable entry sets the ranges outright; merged by min, the initial -1 would win and
    // stay as the start.
    bool first = true;
    for (const Entry &entry : std::as_const(patterns)) {
        if (!entry.info) {
            A_ASSERT(entry.info);
            continue;
        }
        // The visible part starts clipPos into the pattern: pos 960, clipPos 240 and clipDur 480
        // give 1200 to 1680. Entries on tracks 4 and 2 give the vertical range (2, 4), last track
        // included.
        const int start = entry.info->pos + entry.info->clipPos;
        const int end = start + entry.info->clipDur;
        if (first) {
            horizontalRange = {start, end};
            verticalRange = {entry.trackIndex, entry.trackIndex};
            first = false;
            continue;
        }
        horizontalRange.first = std::min(horizontalRange.first, double(start));
        horizontalRange.second = std::max(horizontalRange.second, double(end));
        verticalRange.first = std::min(verticalRange.first, entry.trackIndex);
        verticalRange.second = std::max(verticalRange.second, entry.trackIndex);
    }
}

// ---- QOVClipboard --------------------------------------------------------------------------

QOVClipboard::QOVClipboard(QObject *parent)
    : QObject(parent)
{ }

QOVClipboard::~QOVClipboard() = default;

QOVClipboard *QOVClipboard::instance()
{
    return singletonInstance<QOVClipboard>();
}

void QOVClipboard::setTrack(const TrackClip &tracks)
{
    // Kind and variant must always agree, since only the kind is checked before std::get. Both are
    // set before the signal, so listeners can read the new content at once.
    m_type = Track;
    m_content = tracks;
    emit changed();
}

void QOVClipboard::setPatterns(const PatternClip &clip)
{
    m_type = Pattern;
    m_content = clip;
    emit changed();
}

void QOVClipboard::setNotes(const NoteClip &clip)
{
    m_type = Note;
    m_content = clip;
    emit changed();
}

void QOVClipboard::clear()
{
    m_type = Empty;
    m_content = std::monostate();
    emit changed();
}

// The switch only chooses the report; any mismatch ends in the throw, and Empty gets there without
// a log entry.
void QOVClipboard::requireType(Type kind) const
{
    if (m_type == kind)
        return;
    switch (kind) {
    case Track:
        qov_assert_online("type() == Track", __FILE__, __LINE__);
        QOV_LOG_CRITICAL << "Retrieving TrackClip while type() != Track, throwing a TypeNotMatch().";
        break;
    case Pattern:
        qov_assert_online("type() == Pattern", __FILE__, __LINE__);
        QOV_LOG_CRITICAL
            << "Retrieving PatternClip while type() != Pattern, throwing a TypeNotMatch().";
        break;
    case Note:
        qov_assert_online("type() == Note", __FILE__, __LINE__);
        QOV_LOG_CRITICAL << "Retrieving NoteClip while type() != Note, throwing a TypeNotMatch().";
        break;
    case Empty:
        break;
    }
    throw TypeNotMatch();
}

// The reference is good only until the content is next replaced, cleared or restored; copy the
// clip to keep it longer.
const TrackClip &QOVClipboard::getTrack() const
{
    requireType(Track);
    return std::get<TrackClip>(m_content);
}

// Changes made through the reference emit no changed().
TrackClip &QOVClipboard::trackRef()
{
    requireType(Track);
    return std::get<TrackClip>(m_content);
}

const PatternClip &QOVClipboard::getPatterns() const
{
    requireType(Pattern);
    return std::get<PatternClip>(m_content);
}

PatternClip &QOVClipboard::patternsRef()
{
    requireType(Pattern);
    return std::get<PatternClip>(m_content);
}

const NoteClip &QOVClipboard::getNotes() const
{
    requireType(Note);
    return std::get<NoteClip>(m_content);
}

NoteClip &QOVClipboard::notesRef()
{
    requireType(Note);
    return std::get<NoteClip>(m_content);
}

void QOVClipboard::saveState()
{
    // The copy shares the records behind the shared pointers, so editing a record in place also
    // alters the saved state, while replacing list entries does not.
    m_savedStates.append({m_type, m_content});
}

void QOVClipboard::restoreState()
{
    if (m_savedStates.isEmpty()) {
        QOV_LOG_WARN << "restoreState() without a saved state; the clipboard is unchanged.";
        return;
    }
    // Last saved, first restored: save A, set B, save, set C, then two restores bring back B and
    // then A.
    auto [type, content] = m_savedStates.takeLast();
    m_type = type;
    m_content = std::move(content);
    emit changed();
}

// Drops the saved states without touching the current content, and emits nothing.
void QOVClipboard::clearStack()
{
    m_savedStates.clear();
}
