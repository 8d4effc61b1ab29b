#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Receives the URLs that QDesktopServices would open, so tests launch nothing.
// GUI thread only.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};
