#pragma once

#include <QHash>
#include <QLayout>
#include <QList>
#include <QRect>

class QAbstractButton;

// A flow layout that, while collapsed, shows only its first lines and puts a checkable
// expand button at the end of the last line shown (checked means expanded). It can order
// its items by the integer dynamic property "cflayout_sort_weight" of their widgets, higher
// weights first. Items it leaves out are hidden and keep their size for when they come back.
// The expand button belongs to its parent widget, not to the layout. GUI thread only.
class CollapsibleFlowLayout : public QLayout
{
    Q_OBJECT
public:
    // The button must be checkable and the limit positive; wrong arguments are reported
    // and construction goes on.
    CollapsibleFlowLayout(
        QAbstractButton *expandButton, int lineCountLimit, QWidget *parent = nullptr);
    ~CollapsibleFlowLayout() override;

    QAbstractButton *expandButton() const { return m_expandButton; }
    void setExpandButton(QAbstractButton *button);

    bool collapsed() const { return m_collapsed; }
    int lineCountLimit() const { return m_lineCountLimit; }
    void setLineCountLimit(int limit);
    // A negative spacing lets the style decide.
    int hSpace() const { return m_hSpace; }
    void setHSpace(int space);
    int vSpace() const { return m_vSpace; }
    void setVSpace(int space);
    bool considerSortWeight() const { return m_considerSortWeight; }
    void setConsiderSortWeight(bool consider);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    void addExpandButtonToLayout();
    void removeExpandButtonFromLayout();

public slots:
    // Does not touch the button's checked state.
    void setCollapsed(bool newCollapsed);

signals:
    void collapsedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LayoutAttempt
    {
        int height = 0;
        // Items left out have no entry.
        QHash<QLayoutItem *, QRect> geometries;
        // Null when the button is not shown.
        QRect expandButtonGeometry;
    };

    // Places nothing: computes where everything would go in rect.
    LayoutAttempt tryLayout(const QRect &rect) const;
    void updateSortedList();
    int horizontalSpacing() const;
    int verticalSpacing() const;
    void onExpandButtonDestroyed();

    QList<QLayoutItem *> m_itemList;
    QList<QLayoutItem *> m_sortedList;
    int m_hSpace = -1;
    int m_vSpace = -1;
    bool m_considerSortWeight = false;
    int m_lineCountLimit;
    bool m_collapsed = true;
    QAbstractButton *m_expandButton = nullptr;
    QLayoutItem *m_expandButtonItem = nullptr;
};
