#pragma once

#include <QObject>

namespace SingPatternEditEnums {
Q_NAMESPACE

// The orders the piano-roll scene keeps its note items in: by the note's committed start
// (Entity), by the shadow position snapshot (Snapshot) and by the displayed start (View).
// Unscoped: the scene indexes its per-order caches with it.
enum SingPatternEditSceneResortBase {
    Entity = 0,
    Snapshot = 1,
    View = 2,
};
Q_ENUM_NS(SingPatternEditSceneResortBase)

constexpr int kResortBaseCount = 3;

// How an in-place lyric edit ended: normally, or by Tab moving on to a new note.
enum class LRCEditFinishMode {
    Normal = 0,
    MoveToNewNoteByTab = -1,
};
Q_ENUM_NS(LRCEditFinishMode)

} // namespace SingPatternEditEnums
