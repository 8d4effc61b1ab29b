#pragma once

namespace SingPatternEditEnums {

// The orders the piano-roll scene keeps its note items in: by the note's committed start
// (Entity), by the shadow position snapshot (Snapshot) and by the displayed start (View).
enum SingPatternEditSceneResortBase {
    Entity = 0,
    Snapshot = 1,
    View = 2,
};

constexpr int kResortBaseCount = 3;

} // namespace SingPatternEditEnums
