/*
 * Copies a link to the clipboard and shows the same encoded text in a toast.
 */
#include "Component/Router/LinkCopyToast.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "Component/Router/QOVRouterToast.h"

namespace {

// Long enough to read an address.
constexpr double kToastSeconds = 6.0;

} // namespace

namespace LinkCopyToast {

void show(const QUrl &link)
{
    const QString text = link.toString(QUrl::FullyEncoded);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    // One arg() call only: a second would take a "%20" in the link for a place marker.
    QOVRouterToast::show(
        QCoreApplication::translate("LinkCopyToast", "无法打开浏览器，链接已复制到剪贴板：%1")
            .arg(text),
        QOVRouterToast::Normal, kToastSeconds);
}

} // namespace LinkCopyToast
