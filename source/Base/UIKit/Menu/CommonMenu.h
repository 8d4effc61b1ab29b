#pragma once

#include <QMenu>
#include <QPointer>

// The kit's pop-up menu: dark, frameless and translucent. The static pair gives the same
// look to any other QMenu. GUI thread only.
class CommonMenu : public QMenu
{
    Q_OBJECT

public:
    // Without a parent the menu deletes itself once closed.
    explicit CommonMenu(QWidget *parent = nullptr);
    // For sub-menus.
    explicit CommonMenu(const QString &title, QWidget *parent = nullptr);

    static QString generateStyleSheet();
    static void initStyleOnMenu(QMenu *menu);

    // Where a menu of menuSize pops up for an anchor widget (all global coordinates): left
    // aligned, gapBelow pixels under the anchor's bottom row when the room down to the
    // bottom of available holds it, else gapAbove pixels above the anchor's top edge.
    static QPoint popupPosBelowOrAbove(const QRect &anchorGlobalRect, const QSize &menuSize,
                                       const QRect &available, int gapBelow = 4,
                                       int gapAbove = 4);
    // The same for a widget on its own screen's available geometry.
    static QPoint popupPosBelowOrAbove(const QWidget *anchor, const QSize &menuSize,
                                       int gapBelow = 4, int gapAbove = 4);

    // A press on this widget (the one that opened the menu) closes the menu without
    // reaching the widget again, so the menu does not reopen at once.
    void setNoReplayForWidget(QWidget *widget);

    // Installed on an action, keeps its shortcut text in the menu while the key sequence
    // itself no longer triggers it.
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUp(QWidget *parent);

    QPointer<QWidget> m_noReplayWidget;
};
