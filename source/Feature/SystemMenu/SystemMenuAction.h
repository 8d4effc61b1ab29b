#pragma once

// The kinds of application menu actions; the values are stable.
namespace SystemMenuAction {
enum ActionType {
    Undo = 0,
    Redo = 1,
    SelectAll = 2,
    Copy = 3,
    Paste = 4,
    Cut = 5,
    Clone = 6,
    Delete = 7,
    EditWord = 8,
    Split = 9,
    Merge = 10,
    ApplyLoopRange = 16,
};
} // namespace SystemMenuAction
