/*
 * Plays one user session on a dialog: show it, optionally pick a combo box row, click a button by
 * object name, and gather what happened in an Outcome. The signal spies are attached before the
 * dialog is shown and read after the wait for its deletion, so a signal sent twice or late in
 * closing still shows in the counts. The combo box is looked up by object name, and a dialog
 * without one gives an empty text or a failed pick.
 */
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdown.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdownItem.h"
#include "support/QtWaiters.h"

namespace configdialog {

namespace {

CommonComboBox *comboOf(QWidget *dialog)
{
    return dialog->findChild<CommonComboBox *>(QStringLiteral("combobox"));
}

} // namespace

QString comboText(QWidget *dialog)
{
    CommonComboBox *box = comboOf(dialog);
    return box ? box->currentText() : QString();
}

bool pickRow(QWidget *dialog, int row)
{
    CommonComboBox *box = comboOf(dialog);
    if (!box)
        return false;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
    auto *dropdown = qobject_cast<CommonComboBoxDropdown *>(QApplication::activePopupWidget());
    if (!dropdown || !QTest::qWaitForWindowExposed(dropdown))
        return false;
    const auto rows = dropdown->findChildren<CommonComboBoxDropdownItem *>();
    // Rows are numbered in the order findChildren returns them: with three items, 0 to 2 are
    // accepted and 3 returns false.
    if (row < 0 || row >= rows.size())
        return false;
    // The click may delete the dropdown, so the wait uses a guarded pointer and takes either
    // deleted or hidden as closed.
    QPointer<CommonComboBoxDropdown> guard(dropdown);
    QTest::mouseClick(rows.at(row), Qt::LeftButton, {}, QPoint(10, 10));
    return qovtest::waitUntil([&guard]() { return guard.isNull() || !guard->isVisible(); });
}

Outcome showPickAndPress(
    QDialog *dialog, const std::function<void()> &show, int row, const char *button)
{
    Outcome outcome;
    QPointer<QDialog> guard(dialog);
    // The string form of the signal needs no common base class: it is looked up by name at run
    // time on whatever QDialog was passed.
    QSignalSpy cancel(dialog, SIGNAL(cancelClicked()));
    QSignalSpy confirm(dialog, SIGNAL(confirmClicked(bool)));
    QSignalSpy accepted(dialog, &QDialog::accepted);
    QSignalSpy rejected(dialog, &QDialog::rejected);

    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    outcome.shownText = comboText(dialog);
    if (row >= 0) {
        EXPECT_TRUE(pickRow(dialog, row)) << "row " << row;
    }

    auto *target = dialog->findChild<QAbstractButton *>(QString::fromLatin1(button));
    EXPECT_NE(target, nullptr) << button;
    if (target) {
        QTest::mouseClick(target, Qt::LeftButton);
    }
    outcome.deleted = qovtest::waitUntil([&guard]() { return guard.isNull(); });

    // The spies keep their own records, so these can be read after the dialog is gone.
    outcome.cancelClicked = cancel.count();
    outcome.confirmClicked = confirm.count();
    if (!confirm.isEmpty())
        outcome.changed = confirm.last().at(0).toBool();
    outcome.accepted = accepted.count();
    outcome.rejected = rejected.count();
    // A dialog that stayed would block every later test's input.
    delete guard.data();
    return outcome;
}

void expectClosedBy(const Outcome &outcome, int confirmClicked, bool changed, int cancelClicked)
{
    // A confirmed change is passed as (1, true, 0), a cancel as (0, false, 1).
    EXPECT_EQ(outcome.confirmClicked, confirmClicked);
    EXPECT_EQ(outcome.changed, changed);
    EXPECT_EQ(outcome.cancelClicked, cancelClicked);
    EXPECT_EQ(outcome.accepted, confirmClicked);
    EXPECT_EQ(outcome.rejected, cancelClicked);
    EXPECT_TRUE(outcome.deleted);
}

} // namespace configdialog
