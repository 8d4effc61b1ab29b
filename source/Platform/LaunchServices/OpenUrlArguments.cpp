#include "Platform/LaunchServices/OpenUrlArguments.h"

#include <QCoreApplication>
#include <QFileOpenEvent>

bool OpenUrlArguments::isOpenUrl(const QString &argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    return url.isValid() && url.scheme() == kScheme;
}

QList<QUrl> OpenUrlArguments::openUrls(const QStringList &arguments)
{
    QList<QUrl> urls;
    for (int i = 1; i < arguments.size(); ++i) {
        if (isOpenUrl(arguments.at(i)))
            urls << QUrl(arguments.at(i), QUrl::StrictMode);
    }
    return urls;
}

int OpenUrlArguments::postOpenEvents(QObject *receiver, const QStringList &arguments)
{
    if (!receiver)
        return 0;
    const QList<QUrl> urls = openUrls(arguments);
    for (const QUrl &url : urls)
        QCoreApplication::postEvent(receiver, new QFileOpenEvent(url));
    return urls.size();
}
