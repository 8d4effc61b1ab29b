#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/OssFixture.h"
#include "Component/Service/OSS/Uploader/OSSFeedbackUploader.h"
#include "Feature/Feedback/FeedbackManager.h"
#include "Feature/Feedback/Widgets/FBPicShowArea.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "Feature/Feedback/Widgets/FeedbackTextEdit.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TestFiles.h"
#include "support/ToastRecorder.h"

namespace {

constexpr qint64 kUid = 7;
// The limit of a single wait in milliseconds, not of a whole test.
constexpr int kWaitMs = 30000;
const QString kSucceeded = QStringLiteral("反馈成功！");
const QString kUploadFailed = QStringLiteral("反馈数据上传失败！");
const QString kRequestFailed = QStringLiteral("请求反馈失败！");
const QString kBusy = QStringLiteral("请求中，请稍等");
// Contact details a user may type: they must never reach the log.
const QString kDescription = QStringLiteral("混音后没有声音 lin@example.com 13800000000");

class FeedbackSubmitTest : public OssFixture
{
protected:
    // The base fixture comes first, as the server is used right after it. Clearing the recorded
    // feedback lets the tests count bodies from zero.
    void SetUp() override
    {
        OssFixture::SetUp();
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(m_server.control("DELETE", "/__standin/user/feedback", {}, 200));
        // Stamped with the present time, the log falls within the dialog's week and is the entry
        // selected at opening, so it is the one the archive must hold.
        const QString logName
            = "qovlog-" + QDateTimeHelper::constructCurrTimestampStr() + ".qovlog";
        m_logPath = FileManager::getLogFolderPath() + "/" + logName;
        ASSERT_TRUE(qovtest::writeFile(m_logPath, "INFO  this run's lines"));
        m_pictures = {picture("first.png", Qt::red), picture("second.png", Qt::blue)};
    }

    // The pointer is null when the dialog has already closed itself, and deleting null does
    // nothing. Dialog and recorder go before the base fixture is taken down.
    void TearDown() override
    {
        delete m_dialog.data();
        m_recorder.reset();
        OssFixture::TearDown();
    }

    // A failed save is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString picture(const QString &name, Qt::GlobalColor colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Opening again replaces the recorder, so toasts shown over an earlier dialog drop out of
    // toasts().
    void openDialog()
    {
        FeedbackManager::instance()->showFeedbackDialog();
        m_dialog = FeedbackManager::instance()->dialog();
        ASSERT_TRUE(m_dialog);
        m_recorder = std::make_unique<ToastRecorder>(m_dialog.data());
    }

    // Pictures shown and the description typed; the shown pictures' copies.
    QStringList fillIn()
    {
        // The area keeps copies of the chosen files. Their paths, not those in m_pictures, are
        // what the tests later look for in the archive and on disk.
        area()->handlePicFileSelected(m_pictures);
        textEdit()->setPlainText(kDescription);
        EXPECT_EQ(area()->getPicFiles().size(), 2);
        return area()->getPicFiles();
    }

    // Looked up anew on each call, so it follows a reopened dialog. The dialog must be open.
    FBPicShowArea *area() const
    {
        return m_dialog->findChild<FBPicShowArea *>("FBScreenshotsWid2");
    }
    FeedbackTextEdit *textEdit() const
    {
        return m_dialog->findChild<FeedbackTextEdit *>("FBPlainTextEdit");
    }
    void click(const char *button) const { m_dialog->findChild<CommonButton *>(button)->click(); }

    // Toasts over the dialog and, once it is gone, over the test's page.
    QStringList toasts() const
    {
        return (m_recorder ? m_recorder->texts() : QStringList()) + m_toasts->texts();
    }
    // Toasts already recorded count too, so a text that has been shown once satisfies a later wait
    // for it at once.
    bool waitForToast(const QString &text) const
    {
        return qovtest::waitUntil([&] { return toasts().contains(text); }, kWaitMs);
    }

    // What the server received, one body per request; an empty list means that no request got
    // through.
    QList<QJsonObject> feedbackBodies()
    {
        QByteArray reply;
        EXPECT_TRUE(m_server.control("GET", "/__standin/user/feedback", {}, 200, &reply));
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry :
            QJsonDocument::fromJson(reply).object().value("feedback").toArray())
            bodies.append(entry.toObject().value("body").toObject());
        return bodies;
    }

    // Counts since the server's record began, other uploads included, so a test compares the
    // number before and after its action.
    int storagePuts()
    {
        int puts = 0;
        for (const StandinRequest &request : m_server.requests())
            puts += request.method == "PUT" && request.path.startsWith("/qov-standin/") ? 1 : 0;
        return puts;
    }

    // The entries of the archive stored at url, as unzip lists them, sorted.
    QStringList archiveEntries(const QString &url)
    {
        const QString path = m_files.filePath("fetched.zip");
        EXPECT_TRUE(qovtest::writeFile(path, fetch(url)));
        return qovtest::zipEntries(path);
    }

    // The folder has an entry of its own and the files lie flat inside it: two pictures and a log
    // give four entries. Sorted to match archiveEntries.
    static QStringList expectedEntries(const QStringList &copies, const QString &log)
    {
        QStringList entries {"Feedback/"};
        for (const QString &path : copies + QStringList {log})
            entries << "Feedback/" + QFileInfo(path).fileName();
        entries.sort();
        return entries;
    }

    // Looks only at the top level of the folder, so zips the tests keep inside m_files are not
    // counted.
    static QStringList archivesInTemporaryFolder()
    {
        return QDir(UserTemporaryFolder::path()).entryList({"*.zip"}, QDir::Files);
    }

    QTemporaryDir m_files;
    QString m_logPath;
    QStringList m_pictures;
    // Turns null when the dialog is destroyed, which is how the tests see it close.
    QPointer<FeedbackDialog> m_dialog;
    std::unique_ptr<ToastRecorder> m_recorder;
};

TEST_F(FeedbackSubmitTest, SendsPicturesAndLogAndEmptiesTheDialog)
{
    signInUser(kUid);
    openDialog();
    const QStringList copies = fillIn();
    const QString staging = FileManager::getFeedbackFolderPath();
    EXPECT_EQ(QFileInfo(staging).absolutePath(), UserTemporaryFolder::path());
    // Only the owner may enter the folder where the user's pictures are staged.
    EXPECT_EQ(qovtest::modeOf(staging), 0700u);

    // Capture starts before the click so that it covers the whole submission.
    LogCapture log;
    click("FBSubmitBtn");
    ASSERT_TRUE(waitForToast(kSucceeded)) << toasts().join(',').toStdString();

    const QList<QJsonObject> bodies = feedbackBodies();
    ASSERT_EQ(bodies.size(), 1);
    const QString url = bodies[0].value("resource").toArray().first().toString();
    // The whole object is compared, so an extra field would fail too. The URL is taken from the
    // body itself; this proves it is the only resource, and the next checks prove where it points.
    EXPECT_EQ(bodies[0],
        QJsonObject({{"kind", 1}, {"desc", kDescription}, {"resource", QJsonArray {url}}}));
    EXPECT_TRUE(url.contains(QStringLiteral("/app/user/feedback/%1_").arg(kUid)))
        << url.toStdString();
    EXPECT_EQ(archiveEntries(url), expectedEntries(copies, m_logPath));

    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(kDescription)) << line.toStdString();
    // The log may tell the length of the text, here 35, but not the text.
    EXPECT_TRUE(log.contains(QStringLiteral("request desc: %1").arg(kDescription.size())));

    for (const QString &copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy));
    // Sent is done: the dialog goes and the confirmation shows over the window below.
    EXPECT_TRUE(m_toasts->texts().contains(kSucceeded));
    // The dialog is destroyed some time after the toast, so this has to be waited for.
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }, kWaitMs));
    EXPECT_EQ(FeedbackManager::instance()->dialog(), nullptr);
    openDialog();
    EXPECT_TRUE(textEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(area()->getPicFiles().isEmpty());
    EXPECT_EQ(m_dialog->findChild<QLabel *>("FBLabel02")->text(), QStringLiteral("截图："));
    // The log file itself is not used up by sending and is offered again.
    EXPECT_EQ(m_dialog->selectedLogIndex(), 0);
}

TEST_F(FeedbackSubmitTest, RetryAfterAFailedUploadPacksWhatTheDialogShows)
{
    signInUser(kUid);
    // The program holds a credential that the storage then refuses.
    OSSFeedbackUploader primer;
    const QString primerFile = m_files.filePath("primer.zip");
    ASSERT_TRUE(qovtest::writeFile(primerFile, "PK"));
    primer.setLocalFilePath(primerFile);
    primer.setFileName("primer.zip");
    bool primed = false;
    QObject::connect(&primer, &OSSBaseUploader::uploadFinished, &primer,
        [&primed](const OSSUploadResult &) { primed = true; });
    primer.upload();
    ASSERT_TRUE(qovtest::waitUntil([&] { return primed; }, kWaitMs));
    // Revoking has to follow the primer's upload: it hits credentials already handed out, while
    // one fetched afterwards works, as the second submission shows.
    ASSERT_EQ(postControl("/__standin/storage/revoke", "{}"), 200);

    openDialog();
    const QStringList copies = fillIn();
    click("FBSubmitBtn");
    ASSERT_TRUE(waitForToast(kUploadFailed)) << toasts().join(',').toStdString();
    // A failed upload removes its zip but keeps the copies, so the next click can pack them again.
    EXPECT_TRUE(archivesInTemporaryFolder().isEmpty());
    for (const QString &copy : copies)
        EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_EQ(textEdit()->toPlainText(), kDescription);
    EXPECT_TRUE(feedbackBodies().isEmpty());

    OSSService::instance()->setTokenDataModel(nullptr); // a fresh credential
    click("FBSubmitBtn");
    ASSERT_TRUE(waitForToast(kSucceeded)) << toasts().join(',').toStdString();
    const QList<QJsonObject> bodies = feedbackBodies();
    ASSERT_EQ(bodies.size(), 1);
    // The same entries as a first attempt would give: nothing is lost or doubled by the retry.
    EXPECT_EQ(archiveEntries(bodies[0].value("resource").toArray().first().toString()),
        expectedEntries(copies, m_logPath));
}

TEST_F(FeedbackSubmitTest, RefusedRequestClearsNothing)
{
    signInUser(kUid);
    // The upload still succeeds here; only the request that follows it is answered with an error.
    ASSERT_EQ(
        postControl("/__standin/user/feedback/fail", R"({"code":520,"message":"down"})"), 200);
    openDialog();
    const QStringList copies = fillIn();
    click("FBSubmitBtn");
    ASSERT_TRUE(waitForToast(kRequestFailed)) << toasts().join(',').toStdString();
    EXPECT_FALSE(toasts().contains(kSucceeded));
    EXPECT_EQ(textEdit()->toPlainText(), kDescription);
    EXPECT_EQ(area()->getPicFiles(), copies);
    // Unlike after a failed upload, the zip stays in the temporary folder.
    EXPECT_EQ(archivesInTemporaryFolder().size(), 1);
    // The dialog is ready for another submission.
    EXPECT_FALSE(m_dialog->inProgress());
}

TEST_F(FeedbackSubmitTest, SecondClickWhileSendingStartsNothing)
{
    signInUser(kUid);
    openDialog();
    fillIn();
    const int putsBefore = storagePuts();
    click("FBSubmitBtn");
    click("FBSubmitBtn");
    // Checked without waiting: the second click answers at once, while the first submission is
    // still under way.
    EXPECT_TRUE(toasts().contains(kBusy)) << toasts().join(',').toStdString();
    ASSERT_TRUE(waitForToast(kSucceeded)) << toasts().join(',').toStdString();
    EXPECT_EQ(storagePuts() - putsBefore, 1);
    EXPECT_EQ(feedbackBodies().size(), 1);
}

TEST_F(FeedbackSubmitTest, CancelWhileUploadingShowsNoOutcome)
{
    signInUser(kUid);
    openDialog();
    fillIn();
    click("FBSubmitBtn");
    click("FBCancelBtn");
    ASSERT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }, kWaitMs));
    // Whatever was in flight has had its chance to report.
    if (QThreadPool *pool = OSSService::instance()->getThreadPool())
        pool->waitForDone();
    // The condition never holds, so this runs events for a full second and lets results queued by
    // the workers arrive. Without it the absence of a toast would prove little.
    qovtest::waitUntil([] { return false; }, 1000);
    for (const QString &text : {kSucceeded, kUploadFailed, kRequestFailed})
        EXPECT_FALSE(toasts().contains(text)) << text.toStdString();
    // Even if the upload got through, no request may follow a cancel.
    EXPECT_TRUE(feedbackBodies().isEmpty());
    EXPECT_EQ(FeedbackManager::instance()->dialog(), nullptr);
}

TEST_F(FeedbackSubmitTest, SignedOutArchiveHasNoUidAndTheUploadFails)
{
    openDialog();
    fillIn();
    LogCapture log;
    click("FBSubmitBtn");
    ASSERT_TRUE(waitForToast(kUploadFailed)) << toasts().join(',').toStdString();
    // The name starts with the uid and an underscore, so without a user it starts with the
    // underscore alone. The zip is gone after the failure, which leaves the log as the place to
    // read its name.
    const QString archiveStart = UserTemporaryFolder::path() + "/_";
    bool named = false;
    for (const QString &line : log.messages())
        named = named || (line.contains(archiveStart) && line.contains(".zip"));
    EXPECT_TRUE(named) << log.messages().join('\n').toStdString();
    EXPECT_TRUE(archivesInTemporaryFolder().isEmpty());
}

TEST_F(FeedbackSubmitTest, MenuCommandRaisesTheOpenDialog)
{
    openDialog();
    m_dialog->showMinimized();
    FeedbackManager::instance()->showFeedbackDialog();
    // The command brings back the same dialog, so what was typed in it is not replaced by an empty
    // one.
    EXPECT_EQ(FeedbackManager::instance()->dialog(), m_dialog.data());
    EXPECT_FALSE(m_dialog->isMinimized());
}

} // namespace
