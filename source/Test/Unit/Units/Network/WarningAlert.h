#pragma once

#include <QString>

#include <functional>

class CommonAlertDialog;

namespace devtools {

// A parentless, non-blocking warning alert with one primary action, centred on the screen under
// the cursor. The alert closes itself after the click and then runs onClick (may be empty).
CommonAlertDialog *showWarningAlert(
    const QString &title, const QString &actionTitle, const std::function<void()> &onClick);

} // namespace devtools
