#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// One row of CommonComboBoxDropdown: the text centred and elided in the middle, with a
// check mark beside the current string. Reacts on release. GUI thread only.
class CommonComboBoxDropdownItem : public QWidget
{
    Q_OBJECT

public:
    explicit CommonComboBoxDropdownItem(QWidget *parent = nullptr);

    // Call before setTextLabel: a checked row leaves less room for the text.
    void setItemCheck(bool checked);
    // Elides to the row's current width.
    void setTextLabel(int index, const QString &text);

signals:
    void itemClicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setUpForm();

    QFrame *m_frame = nullptr;
    QLabel *m_indicatorLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QFrame *m_frame2 = nullptr;
    int m_index = -1;
    bool m_checked = false;
};
