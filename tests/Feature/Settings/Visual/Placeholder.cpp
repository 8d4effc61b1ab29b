// Filled with the settings demo's checks.
