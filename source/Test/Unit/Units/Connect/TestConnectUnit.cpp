/*
 * Connects one signal to a lambda and to a slot, emits it and logs each delivery. Both receivers
 * end in doSomething(), so the two routes can be compared in the log.
 */
#include "Test/Unit/Units/Connect/TestConnectUnit.h"

#include "Base/Core/Log/QOVLog.h"

namespace {

void logReceived(const char *receiver, const Notification &notification)
{
    QOV_LOG_DEBUG << receiver;
    (QOV_LOG_DEBUG).quote() << notification.name;
    QOV_LOG_DEBUG << notification.payload;
}

} // namespace

void TestConnectHandler::emitSignal()
{
    Notification notification;
    notification.payload = QVariant(0);
    Q_EMIT someSignal(notification);
}

// The handler gets no parent, so the destructor has to delete it.
TestConnectUnit::TestConnectUnit(QObject *parent)
    : TestBaseUnit(parent)
    , m_handler(new TestConnectHandler(nullptr))
{ }

TestConnectUnit::~TestConnectUnit()
{
    delete m_handler;
}

void TestConnectUnit::exec()
{
    // Never disconnected: each run adds one more pair, which is what the log is meant to show.
    connect(
        m_handler, &TestConnectHandler::someSignal, this, [this](const Notification &notification) {
            logReceived("lamda", notification);
            doSomething();
        });
    // Receivers run in the order they were connected: the second run logs lambda, slot, lambda,
    // slot.
    connect(m_handler, &TestConnectHandler::someSignal, this, &TestConnectUnit::onSomeSignal);
    // Emitted after both connections exist, since a signal is not replayed to receivers connected
    // later.
    m_handler->emitSignal();
}

void TestConnectUnit::onSomeSignal(const Notification &notification)
{
    logReceived("slot", notification);
    doSomething();
}

void TestConnectUnit::doSomething()
{
    QOV_LOG_DEBUG;
}
