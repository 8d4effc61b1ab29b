#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace devtoolstest {

// Top-level widgets of type W that are still alive (deferred deletes delivered first).
template <typename W>
QList<W *> liveWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<W *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(widget))
            found.append(window);
    }
    return found;
}

// Picks row (-1: as the dialog opened) in a switch dialog's combo box and presses button
// ("confirmBtn" or "cancelBtn"), as a user does once the dialog is on screen.
inline void pickAndPress(QWidget *dialog, int row, const char *button)
{
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *combo = dialog->findChild<CommonComboBox *>(QStringLiteral("combobox"));
    ASSERT_NE(combo, nullptr);
    if (row >= 0)
        combo->setCurrentIndex(row, true);
    auto *press = dialog->findChild<QAbstractButton *>(QString::fromLatin1(button));
    ASSERT_NE(press, nullptr);
    press->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A unit destroyed while its dialog is open takes the dialog along.
template <typename Unit, typename Dialog>
void expectUnitTakesItsDialogAlong()
{
    QPointer<Dialog> dialog;
    {
        Unit unit;
        unit.exec();
        dialog = unit.dialog();
        ASSERT_FALSE(dialog.isNull());
    }
    EXPECT_TRUE(liveWindows<Dialog>().isEmpty());
    EXPECT_TRUE(dialog.isNull());
}

// The texts of the toasts shown since capture began. While a switch dialog is the active
// window, a parentless toast goes over it (or over the studio), not over a test page, so the
// toast's own log line is what tells.
inline QStringList toastTexts(const LogCapture &capture)
{
    const QString marker = QStringLiteral("[DynamicToast:toast:");
    QStringList texts;
    for (const QString &message : capture.messages()) {
        if (message.startsWith(marker))
            texts.append(message.section(QStringLiteral("] "), 1));
    }
    return texts;
}

} // namespace devtoolstest
