// Filled with the menu bar's process checks.
