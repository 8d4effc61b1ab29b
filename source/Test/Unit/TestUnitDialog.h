#pragma once

#include <QList>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TestBaseUnit;

// The developer test dialog: a modeless window with a filter over a list of test entries;
// clicking a row runs its entry. It deletes itself, and with it every entry, when closed.
// GUI thread only.
class TestUnitDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit TestUnitDialog(QWidget *parent = nullptr);
    ~TestUnitDialog() override;

    QLineEdit *filterEdit() const { return m_filterEdit; }
    QListWidget *listWidget() const { return m_listWidget; }
    // The entries in list order.
    const QList<TestBaseUnit *> &units() const { return m_units; }

    // The object name of the information boxes the entries show (modal, one OK button).
    static inline const QString kInfoBoxName = QStringLiteral("testUnitInfoBox");

public Q_SLOTS:
    // Runs the first entry whose title equals the row's text exactly.
    void itemClicked(QListWidgetItem *item);
    // Shows the rows whose text contains the filter, ignoring case; all rows when it is
    // empty.
    void applyFilter();

protected:
    // Owned here, deleted in this order by the destructor.
    QList<TestBaseUnit *> m_units;

private:
    void makeTestUnits();
    void makeListWidgetContent();

    QLineEdit *m_filterEdit = nullptr;
    QListWidget *m_listWidget = nullptr;
};
