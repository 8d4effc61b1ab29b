#pragma once

// The direction in which a tick snaps to the grid.
enum class CellMode : int {
    Floor = 0, // down
    Ceil = 1,  // up
    Round = 2, // to the nearest; halves away from zero
    Trunc = 3, // toward zero
};
