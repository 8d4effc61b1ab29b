#pragma once

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QLineEdit;
class QListWidget;

// The developer test dialog: a modeless window with a filter over a list of test entries.
// It deletes itself when closed. GUI thread only.
class TestUnitDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit TestUnitDialog(QWidget *parent = nullptr);

    QLineEdit *filterEdit() const { return m_filterEdit; }
    QListWidget *listWidget() const { return m_listWidget; }

public Q_SLOTS:
    // Shows the rows whose text contains the filter, ignoring case; all rows when it is
    // empty.
    void applyFilter();

private:
    QLineEdit *m_filterEdit = nullptr;
    QListWidget *m_listWidget = nullptr;
};
