#include "Test/Unit/Units/Notice/TestNotificationUnit.h"

#include <QJsonObject>
#include <QVariantHash>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/NotificationCenter.h"

namespace {

const QString kTestNotification = QStringLiteral("TestNotification");
const QString kTest2Notification = QStringLiteral("Test2Notification");

void logNotification(const char *how, const Notification &notification)
{
    QOV_LOG_DEBUG << how;
    QOV_LOG_DEBUG << notification.name;
    QOV_LOG_DEBUG << notification.payload;
}

} // namespace

void TestPoster::post()
{
    if (NotificationCenter *center = NotificationCenter::instance()) {
        const QJsonObject payload {
            {QStringLiteral("TestKey1"), 1}, {QStringLiteral("TestKey2"), QStringLiteral("LOVE")}};
        center->post(kTestNotification, QVariant(payload), nullptr);
    }
}

void TestPoster::post2()
{
    if (NotificationCenter *center = NotificationCenter::instance()) {
        const QVariantHash payload {
            {QStringLiteral("TestKey1"), 2}, {QStringLiteral("TestKey2"), QStringLiteral("HATE")}};
        center->post(kTest2Notification, QVariant(payload), nullptr);
    }
}

TestSubscriber::TestSubscriber(QObject *parent)
    : QObject(parent)
{
    NotificationCenter *center = NotificationCenter::instance();
    if (!center)
        return;
    center->addObserver(this, kTestNotification, [this](const Notification &notification) {
        logNotification("add by lamda", notification);
        doSomething(QStringLiteral("this is fun 1"));
    });
    center->addObserver(this, kTestNotification, &TestSubscriber::onNotified);
    center->addObserver(this, kTest2Notification, [this](const Notification &notification) {
        logNotification("add by lamda", notification);
        doSomething(QStringLiteral("this is fun 2"));
    });
    center->addObserver(this, kTest2Notification, &TestSubscriber::onNotified2);
}

TestSubscriber::~TestSubscriber()
{
    if (NotificationCenter *center = NotificationCenter::instance()) {
        center->removeObserver(this, kTestNotification);
        center->removeObserver(this);
    }
}

void TestSubscriber::onNotified(const Notification &notification)
{
    logNotification("add by slot", notification);
}

void TestSubscriber::onNotified2(const Notification &notification)
{
    logNotification("add by slot", notification);
}

void TestSubscriber::doSomething(const QString &msg)
{
    QOV_LOG_DEBUG << msg;
}

TestNotificationUnit::TestNotificationUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestNotificationUnit::exec()
{
    auto *subscriber = new TestSubscriber(nullptr);
    TestPoster poster;
    poster.post();
    poster.post2();
    delete subscriber;
}
