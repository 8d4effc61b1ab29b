/*
 * Looks the path up in a process-wide cache, reads the file on a miss and applies the bytes as
 * UTF-8.
 */
#include "Base/Core/Qss/QssHelper.h"

#include <QFile>
#include <QHash>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"

namespace {

QHash<QString, QByteArray> &qssCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

} // namespace

void QssHelper::installFileQss(const QString &filePath, QWidget *widget)
{
    if (!widget)
        return;
    auto &cache = qssCache();
    auto it = cache.constFind(filePath);
    if (it == cache.constEnd()) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            QOV_LOG_INFO << QStringLiteral("\"%1\"").arg(filePath) << "read failed";
            return;
        }
        // Reached only after a successful open, so a path that failed is tried again on the next
        // call.
        it = cache.insert(filePath, file.readAll());
    }
    widget->setStyleSheet(QString::fromUtf8(it.value()));
}
