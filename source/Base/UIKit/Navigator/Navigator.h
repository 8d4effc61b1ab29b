#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The stack of shown navigator pages (NavigatorDialog, NavigatorWidget), most recently
// shown first, so that the page below comes to the front when the top one goes, and the
// page whose window became active last. Pages register themselves from their show and close
// events; no other code adds entries. GUI thread only.
class Navigator : public QObject
{
    Q_OBJECT

public:
    explicit Navigator(QObject *parent = nullptr);

    // Null while the singleton registry tears down.
    static Navigator *instance();

    // Called by the pages only.
    void onShowEvent(QWidget *widget);
    void onCloseEvent(QWidget *widget);

    // Drops the entries whose page is gone.
    void cleanUpNull();
    // Raises (without activating) the topmost visible page.
    void bringUpTopWidget();
    // A copy of the stack, top first; entries of destroyed pages read as null.
    QList<QPointer<QWidget>> widgets() const;
    // Closes every live page, most recent first.
    void closeAllWindows();
    void logList() const;

    // The page whose window became active last; a deactivation never clears it.
    QWidget *activeWidget() const;

private:
    friend class NavigatorDialog;
    friend class NavigatorWidget;

    QPointer<QWidget> m_activeWidget;
    QList<QPointer<QWidget>> m_widgets;
};
