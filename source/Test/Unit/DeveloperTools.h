#pragma once

class QKeyEvent;

namespace DeveloperTools {

// The developer test dialog becomes what TestManager::showUnitTestDialog() opens, and
// Ctrl+Alt+Shift+T opens it from any window of the program. Once, after the application
// object exists.
void install();

// Whether the key press is the shortcut that opens the dialog.
bool isDialogShortcut(const QKeyEvent &event);

} // namespace DeveloperTools
