#pragma once

#include <QString>

// Opens a page address from the server's configuration in the system browser, with the
// distribution channel added. False when the address is refused or could not be handed over.
// GUI thread only.
bool openLoginPage(const QString &address);
