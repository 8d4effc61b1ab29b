#pragma once

// How much of a synthesis piece must be made again, ordered: 0 clean (its audio is in the
// graph), 1 only audio, 2 parameters too, 3..6 also clear one AI default curve each
// (energy, tension, falsetto, breathiness), 7 pitch too and re-time from the notes.
using SVSDirtyType = int;

namespace SVSDirty {
constexpr SVSDirtyType Clean = 0;
constexpr SVSDirtyType Audio = 1;
constexpr SVSDirtyType Params = 2;
constexpr SVSDirtyType Energy = 3;
constexpr SVSDirtyType Tension = 4;
constexpr SVSDirtyType Falsetto = 5;
constexpr SVSDirtyType Breathiness = 6;
constexpr SVSDirtyType All = 7;
} // namespace SVSDirty
