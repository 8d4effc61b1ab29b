#pragma once

#include <QException>
#include <QList>
#include <QObject>
#include <QVariantHash>

#include <memory>
#include <utility>
#include <variant>

#include "Base/Utils/Range/RangeF.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/Pattern/AnchorUIInfo.h"

class BaseTrack;
class TrackViewState;
struct PatternInfo;
struct SingNoteInfo;
struct TrackInfo;

// Copied tracks, as records in the copier's order.
using TrackClip = QList<std::shared_ptr<TrackInfo>>;

// Copied patterns with the tracks they came from and the copied ranges.
struct PatternClip
{
    struct Entry
    {
        std::shared_ptr<PatternInfo> info;
        // The track the pattern was copied from.
        std::shared_ptr<BaseTrack> track;
        // That track's index in the project at copy time.
        int trackIndex = -1;
    };

    QList<Entry> patterns;
    // Ticks (begin, end); (-1, -1) until filled.
    std::pair<double, double> horizontalRange{-1.0, -1.0};
    // Track indexes (first, last); (-1, -1) until filled.
    std::pair<int, int> verticalRange{-1, -1};

    // The arrangement's current selection.
    void fillSelectionRangeFrom(TrackViewState *state);
    // For patterns put here by code: the span of the visible clips and of their tracks.
    // Without entries the ranges stay as they are.
    void fillSelectionRangeByContent();
};

// Copied notes with their curves and pitch anchors. The piano roll owns the meaning of the
// fields; the clipboard stores them as they are.
struct NoteClip
{
    QList<std::shared_ptr<SingNoteInfo>> notes;
    MetaParameters params;
    QList<QList<AnchorUIInfo>> anchorGroups;
    // Ticks.
    RangeF range;
    // Named extras, e.g. "groupCopyOffset" (ticks) for the piano roll's drag-copy.
    QVariantHash extras;
};

// What the user copied inside the studio: one kind of content at a time, held in the
// process only (the system clipboard is not involved). Code that pastes content the user
// never copied borrows the clipboard: saveState, set its own content, paste, restoreState.
// Saves nest. GUI thread only.
class QOVClipboard : public QObject
{
    Q_OBJECT

public:
    enum Type
    {
        Empty = 0,
        Track = 1,
        Pattern = 2,
        Note = 3,
    };
    Q_ENUM(Type)

    // Thrown when content of another kind is asked for.
    class TypeNotMatch : public QException
    { };

    explicit QOVClipboard(QObject *parent = nullptr);
    ~QOVClipboard() override;

    // Null while the singleton registry tears down.
    static QOVClipboard *instance();

    Type type() const { return m_type; }

    // Each replaces content and kind and emits changed().
    void setTrack(const TrackClip &tracks);
    void setPatterns(const PatternClip &clip);
    void setNotes(const NoteClip &clip);
    void clear();

    // Each logs and throws TypeNotMatch unless type() is the kind asked for. The ...Ref forms
    // change the clipboard's own copy.
    const TrackClip &getTrack() const;
    TrackClip &trackRef();
    const PatternClip &getPatterns() const;
    PatternClip &patternsRef();
    const NoteClip &getNotes() const;
    NoteClip &notesRef();

    // Pushes the current kind and content; they stay. No signal.
    void saveState();
    // Makes the last saved state current again and emits changed(). With nothing saved it
    // warns and changes nothing.
    void restoreState();
    void clearStack();
    bool haveStateSaved() const { return !m_savedStates.isEmpty(); }

signals:
    void changed();

private:
    using Content = std::variant<std::monostate, TrackClip, PatternClip, NoteClip>;

    // Logs and throws TypeNotMatch unless the content is of that kind.
    void requireType(Type kind) const;

    Type m_type = Empty;
    Content m_content;
    QList<std::pair<Type, Content>> m_savedStates;
};
