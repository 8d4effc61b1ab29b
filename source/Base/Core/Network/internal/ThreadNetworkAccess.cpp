#include "Base/Core/Network/internal/ThreadNetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QSslConfiguration>
#include <QThread>

namespace {

class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

class SharedManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    QSslConfiguration lastTls; // of the last request sent through it
};

thread_local QPointer<SharedManager> t_manager;
QPointer<SharedManager> s_applicationManager; // the application thread's

// Early in the application object's destruction, while the connections it keeps can
// still close: as one of its children it would go after the event dispatcher.
void deleteApplicationManager()
{
    delete s_applicationManager.data();
}

} // namespace

QNetworkAccessManager *ThreadNetworkAccess::manager(const QSslConfiguration &tls)
{
    if (SharedManager *kept = t_manager.data()) {
        if (kept->lastTls != tls) {
            kept->clearConnectionCache();
            kept->lastTls = tls;
        }
        return kept;
    }
    QThread *thread = QThread::currentThread();
    const QCoreApplication *app = QCoreApplication::instance();
    auto *manager = new SharedManager;
    manager->setCookieJar(new NoCookieJar(manager));
    manager->lastTls = tls;
    if (app && app->thread() == thread) {
        s_applicationManager = manager;
        qAddPostRoutine(deleteApplicationManager);
    } else {
        // Emitted in the finishing thread, the manager's own, while it can still be deleted.
        QObject::connect(
            thread, &QThread::finished, manager, [manager] { delete manager; },
            Qt::DirectConnection);
    }
    t_manager = manager;
    return manager;
}
