#pragma once

#include <QString>

#include "Component/NotificationCenter/Notification.h"
#include "Test/Unit/TestBaseUnit.h"

class TestPoster : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "TestNotification" with a JSON object payload.
    void post();
    // "Test2Notification" with a variant hash payload.
    void post2();
};

// Registers a callback and a slot for each of the two names; unregisters all of them when
// destroyed.
class TestSubscriber : public QObject
{
    Q_OBJECT

public:
    explicit TestSubscriber(QObject *parent = nullptr);
    ~TestSubscriber() override;

public Q_SLOTS:
    void onNotified(const Notification &notification);
    void onNotified2(const Notification &notification);
    void doSomething(const QString &msg);
};

// "Notification Test": both observer kinds, two payload kinds and their removal, in the log.
class TestNotificationUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestNotificationUnit(QObject *parent = nullptr);

    void exec() override;
};
