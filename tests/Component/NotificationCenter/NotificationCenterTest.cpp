#include <gtest/gtest.h>

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "Component/NotificationCenter/NotificationCenter.h"

namespace {

const QString kName = QStringLiteral("SomethingChangedNotification");
const QString kOther = QStringLiteral("OtherNotification");

class Observer : public QObject
{
public:
    explicit Observer(QStringList *journal = nullptr, const QString &tag = QString())
        : m_journal(journal)
        , m_tag(tag)
    { }

    void onNotification(const Notification &notification)
    {
        received.append(notification);
        if (m_journal)
            m_journal->append(m_tag);
    }

    QList<Notification> received;

private:
    QStringList *m_journal;
    QString m_tag;
};

TEST(NotificationTest, IsAMetaTypeNamedNotification)
{
    EXPECT_STREQ(QMetaType::fromType<Notification>().name(), "Notification");
    NotificationCenter center; // registers it
    const QMetaType type = QMetaType::fromName("Notification");
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type, QMetaType::fromType<Notification>());
}

TEST(NotificationRegisterItemTest, StartsUnknownAndDeliversNothingWithoutAnObserver)
{
    NotificationRegisterItem item;
    EXPECT_EQ(item.mode(), NotificationRegisterItem::Unknown);
    EXPECT_TRUE(item.name().isEmpty());
    QSignalSpy spy(&item, &NotificationRegisterItem::notify);
    item.setMode(NotificationRegisterItem::Slot);
    item.post(1, nullptr);
    EXPECT_EQ(spy.count(), 0);
}

TEST(NotificationCenterTest, DeliversNamePayloadAndSenderToBothKinds)
{
    NotificationCenter center;
    Observer slotObserver;
    Observer lambdaObserver;
    QList<Notification> viaLambda;
    ASSERT_TRUE(center.addObserver(&slotObserver, kName, &Observer::onNotification));
    ASSERT_TRUE(center.addObserver(
        &lambdaObserver, kName, [&](const Notification &n) { viaLambda.append(n); }));

    QObject sender;
    const QJsonObject payload {{QStringLiteral("k"), 1}};
    center.post(kName, payload, &sender);

    ASSERT_EQ(slotObserver.received.size(), 1);
    ASSERT_EQ(viaLambda.size(), 1);
    for (const Notification &n : {slotObserver.received.first(), viaLambda.first()}) {
        EXPECT_EQ(n.name, kName);
        EXPECT_EQ(n.payload.toJsonObject(), payload);
        EXPECT_EQ(n.sender, &sender);
    }
    const QList<NotificationRegisterItem *> items = center.find(kName);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->mode(), NotificationRegisterItem::Slot);
    EXPECT_EQ(items[1]->mode(), NotificationRegisterItem::Lambda);
}

TEST(NotificationCenterTest, RefusesANullObserverOrAnEmptyName)
{
    NotificationCenter center;
    Observer observer;
    EXPECT_FALSE(center.addObserver(nullptr, kName, [](const Notification &) {}));
    EXPECT_FALSE(center.addObserver(&observer, QString(), [](const Notification &) {}));
    EXPECT_FALSE(center.addObserver(&observer, QString(), &Observer::onNotification));
    EXPECT_FALSE(
        center.addObserver(static_cast<Observer *>(nullptr), kName, &Observer::onNotification));
    EXPECT_TRUE(center.find(kName).isEmpty());
    EXPECT_TRUE(center.find(QString()).isEmpty());
}

TEST(NotificationCenterTest, APostWithoutObserversDoesNothing)
{
    NotificationCenter center;
    Observer observer;
    center.addObserver(&observer, kOther, &Observer::onNotification);
    center.post(kName, 0);
    EXPECT_TRUE(observer.received.isEmpty());
}

TEST(NotificationCenterTest, ObserversAreCalledInRegistrationOrderAcrossKinds)
{
    NotificationCenter center;
    QStringList journal;
    Observer a(&journal, QStringLiteral("a-slot"));
    Observer b;
    Observer c(&journal, QStringLiteral("c-slot"));
    center.addObserver(&a, kName, &Observer::onNotification);
    center.addObserver(
        &b, kName, [&](const Notification &) { journal << QStringLiteral("b-lambda"); });
    center.addObserver(&c, kName, &Observer::onNotification);
    center.addObserver(
        &a, kName, [&](const Notification &) { journal << QStringLiteral("a-lambda"); });

    center.post(kName, 0);
    EXPECT_EQ(journal,
        (QStringList {QStringLiteral("a-slot"), QStringLiteral("b-lambda"),
            QStringLiteral("c-slot"), QStringLiteral("a-lambda")}));
}

TEST(NotificationCenterTest, RegisteringTwiceDeliversTwiceAndIsRemovedTogether)
{
    NotificationCenter center;
    Observer observer;
    center.addObserver(&observer, kName, &Observer::onNotification);
    center.addObserver(&observer, kName, &Observer::onNotification);
    center.post(kName, 0);
    EXPECT_EQ(observer.received.size(), 2);

    center.removeObserver(&observer, kName);
    EXPECT_TRUE(center.find(kName).isEmpty());
    center.post(kName, 0);
    EXPECT_EQ(observer.received.size(), 2);
}

TEST(NotificationCenterTest, RemovingByNameKeepsTheOtherNamesAndRemovingAllDoesNot)
{
    NotificationCenter center;
    Observer observer;
    Observer bystander;
    center.addObserver(&observer, kName, &Observer::onNotification);
    center.addObserver(&observer, kOther, &Observer::onNotification);
    center.addObserver(&bystander, kName, &Observer::onNotification);

    center.removeObserver(&observer, kName);
    ASSERT_EQ(center.find(kName).size(), 1);
    EXPECT_EQ(center.find(kName).first()->observer(), &bystander);
    EXPECT_EQ(center.find(kOther).size(), 1);

    center.addObserver(&observer, kName, [](const Notification &) {});
    center.removeObserver(&observer);
    EXPECT_EQ(center.find(kName).size(), 1);
    EXPECT_TRUE(center.find(kOther).isEmpty());
}

TEST(NotificationCenterTest, ADestroyedObserverGetsNothingAndStaysUntilRemovedWithNull)
{
    NotificationCenter center;
    int lambdaCalls = 0;
    auto slotObserver = std::make_unique<Observer>();
    auto lambdaObserver = std::make_unique<Observer>();
    center.addObserver(slotObserver.get(), kName, &Observer::onNotification);
    center.addObserver(lambdaObserver.get(), kName, [&](const Notification &) { ++lambdaCalls; });
    Observer survivor;
    center.addObserver(&survivor, kName, &Observer::onNotification);

    slotObserver.reset();
    lambdaObserver.reset();
    center.post(kName, 0);
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(survivor.received.size(), 1);

    const QList<NotificationRegisterItem *> items = center.find(kName);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->observer(), nullptr);
    EXPECT_EQ(items[1]->observer(), nullptr);

    // A name alone does not select dead registrations.
    center.removeObserver(nullptr, kName);
    EXPECT_EQ(center.find(kName).size(), 3);
    center.removeObserver(nullptr);
    ASSERT_EQ(center.find(kName).size(), 1);
    EXPECT_EQ(center.find(kName).first()->observer(), &survivor);
}

TEST(NotificationCenterTest, ARegistrationAddedDuringAPostWaitsForTheNextPost)
{
    NotificationCenter center;
    Observer first;
    Observer late;
    int lateCalls = 0;
    center.addObserver(&first, kName, [&](const Notification &) {
        center.addObserver(&late, kName, [&](const Notification &) { ++lateCalls; });
    });
    center.post(kName, 0);
    EXPECT_EQ(lateCalls, 0);
    center.post(kName, 0);
    EXPECT_EQ(lateCalls, 1);
}

TEST(NotificationCenterTest, HandlersMayRemoveRegistrationsWhileAPostRuns)
{
    NotificationCenter center;
    Observer self;
    Observer next;
    Observer slotObserver;
    int selfCalls = 0;
    int nextCalls = 0;
    // Removes itself and the registration after it: the running post skips the removed
    // one and never touches a deleted registration.
    center.addObserver(&self, kName, [&](const Notification &) {
        ++selfCalls;
        center.removeObserver(&self);
        center.removeObserver(&next);
    });
    center.addObserver(&next, kName, [&](const Notification &) { ++nextCalls; });
    center.addObserver(&slotObserver, kName, &Observer::onNotification);

    center.post(kName, 0);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(nextCalls, 0);
    EXPECT_EQ(slotObserver.received.size(), 1);
    EXPECT_EQ(center.find(kName).size(), 1);

    center.post(kName, 0);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(slotObserver.received.size(), 2);
}

TEST(NotificationCenterTest, TheSingletonIsOneObject)
{
    NotificationCenter *center = NotificationCenter::instance();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(NotificationCenter::instance(), center);
}

} // namespace
