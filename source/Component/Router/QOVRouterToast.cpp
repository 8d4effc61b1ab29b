/*
 * Finds a window for a toast and hands the text to DynamicToast. The two entry points differ only
 * in the window they try first; both end in showOver(), which converts the seconds to milliseconds
 * and maps the style.
 */
#include "Component/Router/QOVRouterToast.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"
#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/Router/internal/ToastDuration.h"
#include "Feature/Create/CreateManager.h"

namespace {

QWidget *mainStudioWidget()
{
    CreateManager *create = CreateManager::instance();
    return create ? create->getMainStudioWidget() : nullptr;
}

} // namespace

void QOVRouterToast::show(const QString &text, Style style, double durationSec, QWidget *parent)
{
    if (!parent)
        parent = findParent();
    if (!parent)
        return;
    showOver(text, style, durationSec, parent);
}

void QOVRouterToast::showOnMainWidget(const QString &text, Style style, double durationSec)
{
    QWidget *parent = mainStudioWidget();
    if (!parent)
        parent = findParent();
    if (!parent)
        return;
    showOver(text, style, durationSec, parent);
}

QWidget *QOVRouterToast::findParent()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    // An empty list ends the search before the studio and active-window fallbacks below are
    // reached.
    const QList<QPointer<QWidget>> pages = navigator->widgets();
    if (pages.isEmpty())
        return nullptr;

    QWidget *active = navigator->activeWidget();
    for (const QPointer<QWidget> &entry : pages) {
        // The guarded pointer reads as null once its page has been destroyed, so entries may be
        // stale.
        QWidget *page = entry.data();
        if (!page || page->isHidden() || !page->isVisible())
            continue;
        // The cast yields null for a page that does not implement the extension; such a page is
        // passed over.
        auto *extension = dynamic_cast<NavigatorBaseExtention *>(page);
        if (!extension || !extension->routerToastEnabled())
            continue;
        // If the active page does not qualify, no other page takes its place: the loop runs out
        // and the studio is tried.
        if (active && page != active)
            continue;
        return page;
    }

    if (QWidget *studio = mainStudioWidget())
        return studio;
    return QApplication::activeWindow();
}

void QOVRouterToast::showOver(const QString &text, Style style, double durationSec, QWidget *parent)
{
    DynamicToast::toast(text, qov::router::toastDurationMs(durationSec),
        style == Error ? DynamicToast::Error : DynamicToast::Info, parent);
}
