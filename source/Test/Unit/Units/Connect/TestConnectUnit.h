#pragma once

#include "Component/NotificationCenter/Notification.h"
#include "Test/Unit/TestBaseUnit.h"

// Sends one notification through a plain signal.
class TestConnectHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void emitSignal();

Q_SIGNALS:
    void someSignal(const Notification &notification);
};

// "Test Connect Unit": shows in the debug log how one signal reaches a lambda and a slot of
// the same object. Each run adds both connections again, so run k delivers 2k times.
class TestConnectUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestConnectUnit(QObject *parent = nullptr);
    ~TestConnectUnit() override;

    void exec() override;

public Q_SLOTS:
    void onSomeSignal(const Notification &notification);
    void doSomething();

private:
    TestConnectHandler *m_handler = nullptr;
};
