#pragma once

#include <QObject>

#include "Base/Utils/Screen/ScreenUtils.h"

// What the units over the developer switch dialogs share: one parentless dialog at a time,
// forgotten when it destroys itself, and the unit's slots on its cancel and confirm.
namespace devtools {

template <typename Dialog, typename Unit>
void openOrRaiseChoiceDialog(Unit *unit, Dialog *&dialog)
{
    if (dialog) {
        dialog->raise();
        return;
    }
    dialog = new Dialog(nullptr);
    QObject::connect(dialog, &QObject::destroyed, unit, [&dialog] { dialog = nullptr; });
    QObject::connect(dialog, &Dialog::cancelClicked, unit, &Unit::onCancelDidClick);
    QObject::connect(dialog, &Dialog::confirmClicked, unit, &Unit::onConfirmDidClick);
    ScreenUtils::moveToScreenCenterThatCursorIsOn(dialog);
    dialog->show();
}

// From the unit's destructor. Deleted by the event loop: the unit may go inside one of the
// dialog's own signals.
template <typename Dialog>
void dropChoiceDialog(QObject *unit, Dialog *&dialog)
{
    if (!dialog)
        return;
    QObject::disconnect(dialog, nullptr, unit, nullptr);
    dialog->deleteLater();
    dialog = nullptr;
}

// After a confirm: the toast "未切换" when nothing switched; returns changed.
bool toastUnlessSwitched(bool changed);

} // namespace devtools
