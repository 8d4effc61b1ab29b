#pragma once

#include <QWidget>

class QLabel;

// One row of WrappedComboBoxDropdown: the whole text centred, with a check mark on the
// left beside the current string. Reacts on release. GUI thread only.
class WrappedComboBoxDropdownItem : public QWidget
{
    Q_OBJECT

public:
    explicit WrappedComboBoxDropdownItem(QWidget *parent = nullptr);

    void setItemCheck(bool checked);
    void setTextLabel(int index, const QString &text);

signals:
    void itemClicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setUpForm();

    QLabel *m_indicatorLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    int m_index = -1;
};
