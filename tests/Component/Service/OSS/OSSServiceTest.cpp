/*
 * Tests how OSSService holds its credential and its thread pool. Setting a credential changes the
 * pointer in memory, emits tokenDataModelChanged and writes the record to the credential store,
 * and dropping the login token undoes all of that. A second OSSService object plays the part of a
 * restarted program, since it has only the stored record to start from. The fixture's in-memory
 * test store lets the tests see what was written or removed.
 */
#include <QDir>
#include <QSignalSpy>
#include <QThreadPool>

#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "Component/Service/OSS/OssFixture.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/LogCapture.h"

using OSSServiceTest = OssFixture;

TEST_F(OSSServiceTest, DroppingTheLoginTokenClearsTheCredentialOnce)
{
    signInUser(42);
    OSSService *service = OSSService::instance();
    service->setTokenDataModel(credential("42", 3600));
    // Created after the credential is set, so the count holds only what dropping the login token
    // causes.
    QSignalSpy changed(service, &OSSService::tokenDataModelChanged);
    LogCapture log;

    LoginPlugin::instance()->setTokenDataModel(nullptr);

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(service->tokenDataModel(), nullptr);
    EXPECT_TRUE(cachedRecord().isEmpty());
    EXPECT_TRUE(log.contains("Clear OSS Token Due to Invalid Login Token"));

    // logout's own clearing then finds nothing to do
    LoginPlugin::instance()->logout();
    // The credential is already null, and setting the current pointer again emits nothing, so the
    // count stays at 1.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(OSSServiceTest, ANewLoginTokenKeepsTheCredential)
{
    signInUser(42);
    OSSService *service = OSSService::instance();
    OSSTokenDataModel *held = credential("42", 3600);
    service->setTokenDataModel(held);
    QSignalSpy changed(service, &OSSService::tokenDataModelChanged);

    signInUser(43); // a change of user is the refresher's uid check to catch

    // Compared by address: the service must still hold the same object, not an equal copy.
    EXPECT_EQ(service->tokenDataModel(), held);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(OSSServiceTest, SettingTheCurrentPointerAgainDoesNothing)
{
    OSSService *service = OSSService::instance();
    QSignalSpy changed(service, &OSSService::tokenDataModelChanged);
    // The fixture's SetUp has already set null, so this is the current value.
    service->setTokenDataModel(nullptr);
    EXPECT_EQ(changed.count(), 0);

    OSSTokenDataModel *held = credential("1", 3600);
    service->setTokenDataModel(held);
    EXPECT_EQ(changed.count(), 1);
    // Emptying the store behind the service's back makes a second write visible: if the next call
    // saved again, a record would reappear.
    CredentialStore::clearTestRecords();
    service->setTokenDataModel(held);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(cachedRecord().isEmpty()); // not written again
}

TEST_F(OSSServiceTest, CachedCredentialSurvivesARestartOnlyInTheCredentialStore)
{
    LogCapture log;
    OSSService::instance()->setTokenDataModel(credential("9", 3600));

    OSSService restarted;
    ASSERT_NE(restarted.tokenDataModel(), nullptr);
    EXPECT_EQ(restarted.tokenDataModel()->accessSecret(), "S3cr3t-Value");
    EXPECT_EQ(restarted.tokenDataModel()->uid(), "9");
    EXPECT_TRUE(restarted.tokenDataModel()->isValid());

    // The record may exist in the credential store but not as oss_ini in the user defaults folder.
    EXPECT_FALSE(QDir(FileManager::getUserDefaultsFolderPath()).exists("oss_ini"));
    // The secret and the security token must not show up in log lines, either when the record is
    // saved or when it is loaded.
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains("S3cr3t-Value")) << line.toStdString();
        EXPECT_FALSE(line.contains("T0ken-Value")) << line.toStdString();
    }
}

TEST_F(OSSServiceTest, WithoutCredentialStoreTheCredentialStaysInMemory)
{
    CredentialStore::selectBackend(CredentialStore::Backend::None);
    OSSService::instance()->setTokenDataModel(credential("9", 3600));
    EXPECT_NE(OSSService::instance()->tokenDataModel(), nullptr);

    OSSService restarted;
    EXPECT_EQ(restarted.tokenDataModel(), nullptr);
    EXPECT_FALSE(QDir(FileManager::getUserDefaultsFolderPath()).exists("oss_ini"));
    // Back to the test store before reading, to show that nothing was written there while no store
    // was selected.
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    EXPECT_TRUE(cachedRecord().isEmpty());
}

TEST_F(OSSServiceTest, UnreadableCachedRecordGivesAnEmptyCredential)
{
    // An array that is never closed, so it does not parse. The service still ends up with a
    // record, but an empty one that is not valid.
    CredentialStore::instance()->put(OSSService::kTokenGroup, OSSService::kTokenKey, "[1,2");

    OSSService restarted;
    ASSERT_NE(restarted.tokenDataModel(), nullptr);
    EXPECT_TRUE(restarted.tokenDataModel()->accessKey().isEmpty());
    EXPECT_FALSE(restarted.tokenDataModel()->isValid());
}

TEST_F(OSSServiceTest, PoolThatCannotBeMadeIsTriedAgainNextTime)
{
    // An object of its own and not the singleton, whose pool may already exist from an earlier
    // test.
    OSSService service;
    OSSService::setThreadPoolUnavailableForTesting(true);
    LogCapture log;
    EXPECT_EQ(service.getThreadPool(), nullptr);
    EXPECT_TRUE(log.contains("create pool failed."));
    OSSService::setThreadPoolUnavailableForTesting(false);
    QThreadPool *pool = service.getThreadPool();
    EXPECT_NE(pool, nullptr);
    // A failed attempt is not remembered, but a pool once made is kept and handed out again.
    EXPECT_EQ(service.getThreadPool(), pool);
}
