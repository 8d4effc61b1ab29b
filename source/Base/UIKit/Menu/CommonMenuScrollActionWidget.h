#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class CommonMenuScrollActionItem;
class QScrollArea;
class QVBoxLayout;
class ScrollAreaVScrollBar;

// A scrolling list of checkable text rows for a CommonMenu (through a QWidgetAction): at
// most five rows show at a time, a thin overlay bar scrolls the rest, and a click on a row
// reports its data. GUI thread only.
class CommonMenuScrollActionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CommonMenuScrollActionWidget(QWidget *parent = nullptr);

    // The caller sets the row's data on the returned row.
    CommonMenuScrollActionItem *addItem(const QString &text, bool checked);
    void addLine();
    // The rows in layout order, separators left out.
    QList<CommonMenuScrollActionItem *> getItems() const;

    QSize sizeHint() const override;

    // With processEvents, pending layout work lands before the bar is re-placed.
    void updateVScrollBar(bool processEvents);

signals:
    void clickAction(QVariant itemData);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpForm();
    void schedulePlaceVScrollBar();
    void placeVScrollBar();

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    int m_maxItemWidth = 0;
    ScrollAreaVScrollBar *m_vScrollBar = nullptr;
};
