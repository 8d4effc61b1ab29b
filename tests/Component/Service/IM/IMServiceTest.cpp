/*
 * Tests the IM service and its message listener without a server: how elements become signals,
 * where the cached record is kept, and how a refused kit start is reported. Messages are built by
 * hand and handed to the listener from a separate thread; its signal leads to the service, which
 * parses the text and emits the JSON value on its own thread. Some tests share the IMService
 * singleton, which the fixture resets, while the cache tests build local services to imitate
 * separate launches. The credential store is switched to its test backend for each test.
 */
#include "Component/Service/IM/IMService.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/IM/AdvancedMsgListener.h"
#include "Component/Service/IM/IMCheckAvailableTask.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "Platform/IMKit/V2TIMElem.h"
#include "Platform/IMKit/V2TIMMessage.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Passes the length along with the bytes, so empty input and bytes that are not valid UTF-8 reach
// the element as they are.
std::shared_ptr<V2TIMElem> customElement(const QByteArray &bytes)
{
    auto element = std::make_shared<V2TIMCustomElem>();
    element->data
        = V2TIMBuffer(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    return element;
}

std::shared_ptr<V2TIMElem> textElement(const char *text)
{
    auto element = std::make_shared<V2TIMTextElem>();
    element->text = V2TIMString(text);
    return element;
}

// Delivers the message the way the kit does: from a thread of its own.
void deliverFromKitThread(AdvancedMsgListener &listener, const V2TIMMessage &message)
{
    std::thread kit([&] { listener.OnRecvNewMessage(message); });
    // Joining keeps the listener and message alive for the whole call. Signals queued to another
    // thread are still pending at this point, so callers have to turn the event loop before they
    // look for results.
    kit.join();
}

IMTokenDataModel *record(int appId, const QString &uid)
{
    // The far expiration keeps the record from counting as outdated, and the sign is a fixed text
    // that tests can search for in the log. The caller passes the model on to a service and does
    // not delete it.
    auto *model = new IMTokenDataModel;
    model->setAppId(appId);
    model->setSign(QStringLiteral("sign-that-must-stay-secret"));
    model->setExpiration(QStringLiteral("2099-01-01T00:00:00"));
    model->setUid(uid);
    return model;
}

class IMServiceTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes();
        // Selected before the clearing and before a test touches a service, so that records are
        // read from and written to the test backend.
        CredentialStore::selectBackend(CredentialStore::Backend::Test);
        CredentialStore::clearTestRecords();
    }
    void TearDown() override
    {
        IMService *service = IMService::instance();
        // Runs while the test backend is still selected, because stopping also removes the cached
        // record from the store.
        service->stopIMServer();
        service->onSDKEventMsg(IMSDKListener::ConnectFailed); // not connected for the next test
        if (UserPlugin *users = UserPlugin::instance())
            users->setUserDataModel(nullptr);
        CredentialStore::clearTestRecords();
        // Comes last, after the steps that still work on the test records.
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
    }
};

TEST_F(IMServiceTest, EachCustomElementReachesTheListenersOnceOnTheGuiThread)
{
    IMService *service = IMService::instance();
    AdvancedMsgListener listener;
    QObject::connect(&listener, &AdvancedMsgListener::notifyAdvanceMsg, service,
        &IMService::onReceiveAdvancedMsg);

    // An element that is not custom yields no signal at all, while a custom one yields a signal
    // whatever its content. Text that does not parse gives a null value, a JSON array gives an
    // empty object, and the byte 0xff is replaced by U+FFFD, after which the object still parses.
    const struct
    {
        const char *name;
        std::shared_ptr<V2TIMElem> element;
        bool delivered;
        QJsonValue value;
    } cases[] = {
        {"custom JSON object", customElement(R"({"type":"vt-p","data":{"request_id":"r1"}})"), true,
            QJsonObject {{"type", "vt-p"}, {"data", QJsonObject {{"request_id", "r1"}}}}},
        {"text element", textElement(R"({"type":"vt-p"})"), false, {}},
        {"invalid UTF-8", customElement("{\"type\":\"x\xff\"}"), true,
            QJsonObject {{"type", QStringLiteral("x\uFFFD")}}},
        {"empty buffer", customElement(QByteArray()), true, QJsonValue()},
        {"JSON array", customElement("[1,2]"), true, QJsonObject()},
        {"not JSON", customElement("done!"), true, QJsonValue()},
    };
    for (const auto &c : cases) {
        QList<QJsonValue> values;
        QList<QThread *> threads;
        // Connected without a context object, so the lambda runs directly in the thread that
        // emits; that is what makes the recorded thread meaningful.
        const QMetaObject::Connection spy = QObject::connect(
            service, &IMService::notifyIMServerMsg, [&](const QJsonValue &value) {
                values.append(value);
                threads.append(QThread::currentThread());
            });
        V2TIMMessage message;
        message.elemList.PushBack(c.element);
        // A marker after it: once the marker is in, nothing of the case is still queued.
        message.elemList.PushBack(customElement(R"({"marker":true})"));
        deliverFromKitThread(listener, message);
        ASSERT_TRUE(qovtest::waitUntil([&] {
            return !values.isEmpty() && values.last().toObject().contains("marker");
        })) << c.name;
        // The lambda refers to lists local to this round, so it must be disconnected before they
        // go out of scope.
        QObject::disconnect(spy);

        // Takes the marker off again, leaving one value for a delivered element and none for an
        // ignored one.
        values.removeLast();
        ASSERT_EQ(values.size(), c.delivered ? 1 : 0) << c.name;
        if (c.delivered) {
            EXPECT_EQ(values.first(), c.value) << c.name;
        }
        for (QThread *thread : threads)
            EXPECT_EQ(thread, service->thread()) << c.name;
    }
}

TEST_F(IMServiceTest, ListenerEmitsCustomElementsInOrderAndNothingForAnEmptyMessage)
{
    AdvancedMsgListener listener;
    QSignalSpy spy(&listener, &AdvancedMsgListener::notifyAdvanceMsg);
    LogCapture log;

    // Has no elements, so it leaves a log line but no signal.
    V2TIMMessage empty;
    deliverFromKitThread(listener, empty);
    V2TIMMessage mixed;
    mixed.elemList.PushBack(customElement("first"));
    mixed.elemList.PushBack(textElement("ignored"));
    mixed.elemList.PushBack(customElement("second"));
    deliverFromKitThread(listener, mixed);

    // Waits for the two expected signals, then turns the loop once more so that a third one, from
    // the text element, would be noticed.
    ASSERT_TRUE(qovtest::waitForSignals(spy, 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "first");
    EXPECT_EQ(spy.at(1).at(0).toString(), "second");
    EXPECT_TRUE(log.contains("msg size: 0"));
    EXPECT_TRUE(log.contains("msg type: 1"));
}

TEST_F(IMServiceTest, CachedRecordLivesOnlyInTheCredentialStore)
{
    {
        // The inner scope destroys this service, so the next one can know the record only through
        // the store.
        IMService first;
        first.setTokenDataModel(record(1400001, "7"));
    }
    {
        IMService second; // a new launch reads what the first one cached
        ASSERT_TRUE(second.tokenDataModel());
        EXPECT_EQ(second.tokenDataModel()->uid(), "7");
        EXPECT_EQ(second.tokenDataModel()->appId(), 1400001);
        QSignalSpy changed(&second, &IMService::tokenDataModelChanged);
        // Drops the record from memory and from the store, which is why the third service below
        // starts without one.
        second.stopIMServer();
        EXPECT_EQ(changed.count(), 1);
        second.stopIMServer(); // without a record: the kit ends again, no signal
        EXPECT_EQ(changed.count(), 1);
    }
    IMService third;
    EXPECT_FALSE(third.tokenDataModel());

    QDirIterator files(m_home.home(), {"im_ini*"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << "a clear-text copy was written";
}

TEST_F(IMServiceTest, WithoutACredentialStoreTheRecordStaysInMemoryOnly)
{
    // Set before the service is created, so neither it nor the relaunched one has a store to use.
    CredentialStore::selectBackend(CredentialStore::Backend::None);
    LogCapture log;
    {
        IMService service;
        service.setTokenDataModel(record(1400001, "7"));
        ASSERT_TRUE(service.tokenDataModel());
        EXPECT_EQ(service.tokenDataModel()->uid(), "7");
    }
    IMService relaunched;
    EXPECT_FALSE(relaunched.tokenDataModel());

    QDirIterator files(m_home.home(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(path.contains("im_ini")) << path.toStdString();
    }
    // Looks into the test backend as well, to show that the record was not written there while no
    // store was selected.
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    EXPECT_FALSE(CredentialStore::instance()->get(IMService::kTokenGroup, IMService::kTokenKey));
    EXPECT_FALSE(log.contains("sign-that-must-stay-secret"));
}

TEST_F(IMServiceTest, InitSdkRefusedEndsAWaitingCheckAtOnce)
{
    IMService *service = IMService::instance();
    auto *user = new UserDataModel;
    // The same uid as in the record below, so the application id is the one value that should stop
    // the start.
    user->setUid(7);
    UserPlugin::instance()->setUserDataModel(user);
    service->setTokenDataModel(record(0, "7")); // application id 0: the kit refuses

    // The 60 s limit rules out the timeout as the source of the answer; it has to come from the
    // failed start.
    IMCheckAvailableTask check(60000);
    QList<bool> answers;
    check.connectFinished(&check, [&](bool up) { answers.append(up); });
    QSignalSpy started(service, &IMService::notifyStartIMServerResult);
    LogCapture log;
    // The check is waiting before the start is tried, so the failure has to reach a check already
    // in progress.
    check.handle();
    service->startIMSDK();

    ASSERT_TRUE(qovtest::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QList<bool> {false});
    // The refusal is reported exactly once, and with the value false.
    ASSERT_EQ(started.count(), 1);
    EXPECT_FALSE(started.at(0).at(0).toBool());
    EXPECT_FALSE(service->isConnectSucceed());
    EXPECT_TRUE(log.contains("init im sdk failed"));
    EXPECT_TRUE(log.contains("IM start failed"));
    EXPECT_FALSE(log.contains("sign-that-must-stay-secret"));
}

} // namespace
