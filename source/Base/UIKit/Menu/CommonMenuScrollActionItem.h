#pragma once

#include <QVariant>
#include <QWidget>

class QFrame;
class QLabel;

// One checkable text row of CommonMenuScrollActionWidget; a left click reports the
// caller's data. GUI thread only.
class CommonMenuScrollActionItem : public QWidget
{
    Q_OBJECT

public:
    explicit CommonMenuScrollActionItem(QWidget *parent = nullptr);

    void setTextLabel(const QString &text);
    // A non-checkable row never shows its check mark.
    void setItemCheckable(bool checkable);
    void setItemChecked(bool checked);

    QVariant itemData() const { return m_itemData; }
    void setItemData(const QVariant &itemData);

    // The width the row needs for its text beside the check-mark column.
    int getWidth() const;

signals:
    void itemClicked(QVariant itemData);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setUpForm();

    QWidget *m_mainWidget = nullptr;
    QFrame *m_frame = nullptr;
    QLabel *m_checkLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    bool m_itemCheckable = true;
    QVariant m_itemData;
};
