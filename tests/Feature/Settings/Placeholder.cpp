// Filled with the settings tests.
