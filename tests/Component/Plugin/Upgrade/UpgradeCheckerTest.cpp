/*
 * Drives the upgrade from the version check to the start of the updater, against a test server,
 * with real dialogs, archives and processes. makePackage() builds a zip, offer() publishes it,
 * start() creates a checker with its spies, and the click helpers answer the dialogs. A full run
 * passes the offer, the signed manifest, closing the project, the download, unpacking and a
 * restart click that checks the folder again. Runs end in a signal counted by outcomes(), in a
 * message box, or in the updater and an exit request. The project and the undo stack are
 * singletons, so their state carries over between tests.
 */
#include "Component/Plugin/Upgrade/UpgradeChecker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Upgrade/UpgradeAgency.h"
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradePackageVerifier.h"
#include "Component/Plugin/Upgrade/UpgradePlugin.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Platform/CodeSignature/SigningKeys.h"
#include "Platform/ProcessControl/ProcessRecord.h"
#include "support/QtWaiters.h"
#include "support/UpgradeStandin.h"

// Versions are compared part by part as numbers, not as text. For 1.10.0 against 1.9.9 the first
// parts tie and 10 beats 9, so nothing newer is found; 1.8.10 is newer than 1.8.6 although "10"
// sorts before "6" as text. 99999999999 does not fit a 32-bit int and is refused like a
// non-number.
TEST(UpgradeCheckerVersion, CompareVersionTable)
{
    struct Case
    {
        const char *current;
        const char *latest;
        bool newer;
    };
    const Case cases[] = {
        {"1.8.6", "1.9.0", true},
        {"1.8.6", "1.8.6", false},
        {"1.10.0", "1.9.9", false},
        {"1.8.6", "1.8.5", false},
        {"1.8.6", "1.8.10", true},
        // Shorter lists are padded with zeros.
        {"1.8", "1.8.0", false},
        {"1.9.0", "1.8", false},
        {"1.8", "1.8.1", true},
        {"1.8.6", "2", true},
        // An empty or non-numeric latest version is never offered.
        {"1.8.6", "", false},
        {"", "", false},
        {"1.8.6", "1.9.x", false},
        {"1.8.6", "1..9", false},
        {"1.8.6", "99999999999.0", false},
        // A part of the running version that is no number counts as 0.
        {"1.8.x", "1.8.1", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UpgradeChecker::compareVersion(
                      QString::fromUtf8(c.current), QString::fromUtf8(c.latest)),
            c.newer)
            << c.current << " -> " << c.latest;
    }
}

// Only a dot in the last path segment counts. /v1.2/package has its dot one segment earlier and
// gives an empty suffix, and the slash and .exe inside sign=a.b/c.exe must not be taken for path.
TEST(UpgradeCheckerVersion, PackageSuffixComesFromThePathNeverTheQuery)
{
    const QPair<const char *, const char *> cases[] = {
        {"https://127.0.0.1/files/QOV-1.9.0.zip", "zip"},
        {"https://127.0.0.1/files/QOV-1.9.0.zip?sign=a.b/c.exe", "zip"},
        {"https://127.0.0.1/files/package?name=a.zip", ""},
        {"https://127.0.0.1/v1.2/package", ""},
        {"https://127.0.0.1/files/QOV.tar", "tar"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            UpgradeChecker::packageSuffix(QString::fromUtf8(c.first)), QString::fromUtf8(c.second))
            << c.first;
}

namespace {

using qovtest::makeKeyPair;

using qovtest::clickUpgradeOffer;
using qovtest::visibleTopLevel;

// Who signs the updater program inside the package: None writes no .sig file, Stranger signs the
// right bytes with a fresh key pair. This is separate from the signed manifest that covers the
// package.
enum class Signer { Publisher, None, Stranger };

// The update stand-in offering 1.9.0 to a running 1.8.6, and an exit request that only
// counts.
class UpgradeCheckerFlow : public UpgradeStandinTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UpgradeStandinTest::SetUp());
        // Takes the place of the real exit, so a hand-over is counted and the test process lives
        // on.
        UpgradeAgency::setExitRequester([this] { ++m_exitRequests; });
        m_argvFile = QDir(m_work.path()).filePath(QStringLiteral("argv.txt"));
    }

    void TearDown() override
    {
        // The checker goes first, while the server it may still use exists. The exit callback
        // captures this fixture, so it has to be cleared before the fixture dies.
        m_checker.reset();
        UpgradeAgency::setExitRequester({});
        UpgradeStandinTest::TearDown();
    }

    // The package as the publisher builds it, zipped by /usr/bin/zip (links kept as links);
    // the updater's own signature made by the stand-in, or by a stranger.
    QByteArray makePackage(Signer signer, bool withUpdater = true, bool withLink = false)
    {
        const QDir root(m_work.path());
        root.mkpath(QStringLiteral("pkg/QOV Studio.app"));
        writeFile(root.filePath(QStringLiteral("pkg/updater.sh")), "#!/bin/sh\n", false);
        root.mkpath(QStringLiteral("pkg/__MACOSX"));
        writeFile(
            root.filePath(QStringLiteral("pkg/__MACOSX/._updater.sh")), "resource fork", false);
        writeFile(root.filePath(QStringLiteral("pkg/QOV Studio.app/QOV Studio")), "new\n", true);
        if (withLink) {
            EXPECT_TRUE(QFile::link(QStringLiteral("updater.sh"),
                root.filePath(QStringLiteral("pkg/QOV Studio.app/helper"))));
        }
        if (withUpdater) {
            root.mkpath(QStringLiteral("pkg/QovStudioUpdate.app"));
            // A shell script plays the updater: it writes its argument count, then each argument
            // in brackets so that empty ones still show. Writing to .part and renaming means that
            // whoever waits for the file to exist finds it complete.
            const QByteArray updater = QStringLiteral(
                "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '%1.part'\n"
                "mv '%1.part' '%1'\n")
                                           .arg(m_argvFile)
                                           .toUtf8();
            const QString program
                = root.filePath(QStringLiteral("pkg/QovStudioUpdate.app/QovStudioUpdate"));
            writeFile(program, updater, true);
            if (signer != Signer::None) {
                const QByteArray signature = signer == Signer::Publisher
                    ? publisherSignature(updater)
                    : qovtest::sign(updater, makeKeyPair().secretKey);
                writeFile(program + QStringLiteral(".sig"), signature, false);
            }
        }
        QProcess zip;
        // Zipping "." from inside pkg puts the entries at the root of the archive, without a pkg/
        // prefix. p.zip lies one level up and so is not packed into itself.
        zip.setWorkingDirectory(root.filePath(QStringLiteral("pkg")));
        zip.start(QStringLiteral("/usr/bin/zip"),
            {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-y"),
                root.filePath(QStringLiteral("p.zip")), QStringLiteral(".")});
        EXPECT_TRUE(zip.waitForFinished(30000));
        EXPECT_EQ(zip.exitCode(), 0);
        QFile file(root.filePath(QStringLiteral("p.zip")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // ASSERT needs a void function and returns only from here, so a failed open fails the test but
    // does not stop the caller. WriteOnly empties an existing file, which lets tests overwrite
    // unpacked files.
    static void writeFile(const QString &path, const QByteArray &bytes, bool executable)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    void start(UpgradeChecker::UpgradeType type)
    {
        // A new checker and new spies each time, so counts start at zero. The spies are attached
        // before startCheck(), so a signal sent straight away is counted too.
        m_checker = std::make_unique<UpgradeChecker>();
        m_signals = std::make_unique<Spies>(m_checker.get());
        m_checker->startCheck(type);
    }

    static bool restartOffered()
    {
        return visibleTopLevel<CommonAlertDialog>(QStringLiteral("upgradeRestartDialog"));
    }

    void waitForRestartOffer() { ASSERT_TRUE(qovtest::waitUntil(restartOffered, 15000)); }

    void clickRestart()
    {
        waitForRestartOffer();
        auto *dialog = visibleTopLevel<CommonAlertDialog>(QStringLiteral("upgradeRestartDialog"));
        EXPECT_EQ(dialog->message(), QStringLiteral("更新完成！请重启软件"));
        EXPECT_TRUE(QFile::exists(dialog->icon())) << "the icon is compiled in";
        auto *button = dialog->findChild<CommonButton *>(QStringLiteral("actionButton0"));
        ASSERT_NE(button, nullptr);
        // When the restart is refused, the click returns only after the message box is closed, so
        // answerMessageBox() has to be called first.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Answers the next message box from inside its own event loop; returns its text.
    std::shared_ptr<QString> answerMessageBox()
    {
        // Shared between the caller and the timer, since the caller reads it after the box has
        // closed; it stays empty until then.
        auto text = std::make_shared<QString>();
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, text] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->button(QMessageBox::Yes)->click();
                timer->stop();
                // The timer is still inside its own signal here, so it cannot be deleted directly.
                timer->deleteLater();
            }
        });
        timer->start(10);
        return text;
    }

    QString packagePath(const QString &suffix) const
    {
        // The suffix is that of the offered file: an offer named QOV-1.9.0.zip lands in
        // tempUpdate.zip.
        return QDir(UpgradePlugin::upgradeFolderPath())
            .filePath(QStringLiteral("tempUpdate.") + suffix);
    }

    // Nothing unpacked, half unpacked or vouched for is left.
    static void expectNothingUnpacked()
    {
        const QString unpacked = UpgradePlugin::unpackFolderPath();
        EXPECT_FALSE(QFileInfo::exists(unpacked));
        EXPECT_FALSE(QFileInfo::exists(unpacked + QStringLiteral(".unpacking")));
        EXPECT_FALSE(QFileInfo::exists(UpgradePackageVerifier::keptManifestPath(unpacked)));
        EXPECT_FALSE(QFileInfo::exists(UpgradePackageVerifier::keptSignaturePath(unpacked)));
    }

    int packageDownloads()
    {
        int downloads = 0;
        for (const StandinRequest &request : m_server.requests())
            downloads += request.path.startsWith(QLatin1String("/files/upgrade/")) ? 1 : 0;
        return downloads;
    }

    struct Spies
    {
        explicit Spies(UpgradeChecker *c)
            : requestError(c, &UpgradeChecker::requestErorr)
            , noNewVersion(c, &UpgradeChecker::noNewVersion)
            , updateCancel(c, &UpgradeChecker::updateCancel)
            , downloadError(c, &UpgradeChecker::fileDownloadError)
            , unzipError(c, &UpgradeChecker::fileUnzipError)
        { }
        int outcomes() const
        {
            // Sums the five ways a run can end by signal. 1 means it ended once and in one way; 0
            // means no such signal, as when the updater takes over or a message box reports the
            // refusal.
            return static_cast<int>(requestError.count() + noNewVersion.count()
                + updateCancel.count() + downloadError.count() + unzipError.count());
        }
        QSignalSpy requestError, noNewVersion, updateCancel, downloadError, unzipError;
    };

    QTemporaryDir m_work;
    QString m_argvFile;
    int m_exitRequests = 0;
    std::unique_ptr<UpgradeChecker> m_checker;
    std::unique_ptr<Spies> m_signals;
};

} // namespace

TEST_F(UpgradeCheckerFlow, ManualCheckDownloadsVerifiesUnpacksAndHandsOverToTheUpdater)
{
    // is_hint false would silence a launch check, but a manual check offers the version anyway.
    offer(QJsonObject {{"is_hint", false}}, QStringLiteral("QOV-1.9.0.zip"),
        makePackage(Signer::Publisher));
    start(UpgradeChecker::Manual);

    ASSERT_TRUE(qovtest::waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>(); }, 15000));
    auto *alert = visibleTopLevel<UpgradeAlertDialog>();
    EXPECT_EQ(alert->message(), QStringLiteral("当前版本: 1.8.6\n\n最新版本: 1.9.0"));
    EXPECT_EQ(alert->findChild<CommonButton *>(QStringLiteral("actionButton0"))->title(),
        QStringLiteral("下次再说"));
    clickUpgradeOffer("actionButton1");
    // The project is already closed when the click returns, before the restart is offered.
    EXPECT_TRUE(RIRProjectIO::instance()->isUnloaded());
    waitForRestartOffer();
    const QString unpacked = UpgradePlugin::unpackFolderPath();
    // Both files outlive the unpacking because the restart click verifies the folder against them
    // once more.
    EXPECT_TRUE(QFileInfo::exists(UpgradePackageVerifier::keptManifestPath(unpacked)));
    EXPECT_TRUE(QFileInfo::exists(UpgradePackageVerifier::keptSignaturePath(unpacked)));
    EXPECT_FALSE(QFileInfo::exists(unpacked + QStringLiteral(".unpacking")));
    clickRestart();

    // The updater is a process of its own, so its file appears some time after the click.
    ASSERT_TRUE(qovtest::waitUntil([this] { return QFile::exists(m_argvFile); }, 15000));
    QFile argv(m_argvFile);
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(argv.readAll()).split('\n', Qt::SkipEmptyParts);
    // 5 is the argument count. Two empty arguments, mac, the app bundle folder and the path of
    // updater.sh follow, and an updater that reads them by position depends on this order.
    EXPECT_EQ(lines,
        QStringList({"5", "[]", "[]", "[mac]", "[" + FileManager::getAppBundleFolderPath() + "]",
            "[" + QDir(unpacked).filePath("updater.sh") + "]"}));
    EXPECT_FALSE(QFileInfo::exists(QDir(unpacked).filePath("__MACOSX")))
        << "excluded from unpacking";
    // The next launch may end this updater by its record only.
    const std::optional<ProcessRecord> record
        = ProcessRecord::read(UpgradeAgency::updaterRecordPath());
    ASSERT_TRUE(record);
    // 0 and negative ids address process groups in kill(), and 1 is the system's first process, so
    // none of them may be recorded.
    EXPECT_GT(record->pid(), 1);
    // The record holds the path with links resolved, so the expected path must be resolved too.
    EXPECT_EQ(record->executable(),
        QFileInfo(QDir(unpacked).filePath("QovStudioUpdate.app/QovStudioUpdate"))
            .canonicalFilePath());
    EXPECT_EQ(m_exitRequests, 1);
    EXPECT_EQ(m_signals->outcomes(), 0);
    // Leaves a loaded project for the tests that follow, since the upgrade unloaded the shared
    // one.
    RIRProjectIO::instance()->initNewProject();
}

TEST_F(UpgradeCheckerFlow, AnUpdaterWithoutThePublishersSignatureIsMissing)
{
    for (Signer signer : {Signer::None, Signer::Stranger}) {
        // zip adds to an archive that already exists, so a p.zip or .sig from the previous round
        // could leak into this one. The folder is made again under the same path, so m_argvFile
        // stays valid.
        QDir(m_work.path()).removeRecursively();
        QDir().mkpath(m_work.path());
        offer({}, QStringLiteral("QOV-1.9.0.zip"), makePackage(signer));
        start(UpgradeChecker::Manual);
        clickUpgradeOffer("actionButton1");
        const auto text = answerMessageBox();
        clickRestart();
        // The package matches its manifest, so the restart is offered; the updater's own signature
        // is refused at the click, and to the user this reads like a missing program.
        EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
        EXPECT_EQ(m_exitRequests, 0);
        EXPECT_FALSE(QFile::exists(m_argvFile));
        EXPECT_EQ(m_signals->outcomes(), 0);
    }
}

TEST_F(UpgradeCheckerFlow, APackageWithoutTheUpdaterShowsTheMessage)
{
    offer({}, QStringLiteral("QOV-1.9.0.zip"), makePackage(Signer::Publisher, false));
    start(UpgradeChecker::Manual);
    clickUpgradeOffer("actionButton1");
    const auto text = answerMessageBox();
    clickRestart();
    EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
    EXPECT_EQ(m_exitRequests, 0);
}

TEST_F(UpgradeCheckerFlow, AnOfferWithoutThePublishersSignatureForANewerVersionIsNeverFetched)
{
    const QString badSignature = QStringLiteral("更新包没有发布者的有效签名，已停止更新");
    const QString badVersion = QStringLiteral("更新包的版本不是所提示的新版本，已停止更新");
    struct Case
    {
        const char *name;
        QJsonObject signing;
        QString message;
    };
    // The first four entries have no valid signature. The last three are properly signed, but the
    // signed version has to equal the offered 1.9.0 and be above the running 1.8.6: 1.8.0 and
    // 1.8.6 are not above it, and 1.9.1 is not the one offered.
    const Case cases[] = {
        {"no manifest", {{"mode", "none"}}, badSignature},
        {"manifest without signature", {{"mode", "unsigned"}}, badSignature},
        {"signature with a bit flipped", {{"mode", "corrupt"}}, badSignature},
        {"signed with another key", {{"mode", "foreignKey"}}, badSignature},
        {"older version signed, offered as new", {{"version", "1.8.0"}}, badVersion},
        {"running version signed", {{"version", "1.8.6"}}, badVersion},
        {"other version signed than offered", {{"version", "1.9.1"}}, badVersion},
    };
    const QByteArray package = makePackage(Signer::Publisher);
    for (const Case &c : cases) {
        // Starts each round with an open project, so that finding it open afterwards says
        // something about this round.
        RIRProjectIO::instance()->initNewProject();
        offer({}, QStringLiteral("QOV-1.9.0.zip"), package, c.signing);
        start(UpgradeChecker::Manual);
        clickUpgradeOffer("actionButton1");
        ASSERT_TRUE(qovtest::waitForSignals(m_signals->downloadError, 1, 15000)) << c.name;
        // The first argument is false here and true in the tests that offer with force_update and
        // get as far as an error.
        EXPECT_FALSE(m_signals->downloadError.first().at(0).toBool()) << c.name;
        EXPECT_EQ(m_signals->downloadError.first().at(1).toString(), c.message) << c.name;
        EXPECT_EQ(m_signals->outcomes(), 1) << c.name;
        // Refused before the project was closed or the download began.
        EXPECT_FALSE(RIRProjectIO::instance()->isUnloaded()) << c.name;
        EXPECT_EQ(packageDownloads(), 0) << c.name;
        EXPECT_EQ(visibleTopLevel<CommonProgressDialog>(), nullptr) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(UpgradePlugin::upgradeFolderPath()));
    EXPECT_EQ(m_exitRequests, 0);
}

// The question before a manual upgrade has no cancel choice; when it ends without a save
// (a closed save dialog), the work stays open and the upgrade stops.
TEST_F(UpgradeCheckerFlow, AnAbandonedSaveKeepsTheProjectOpenAndCancelsTheUpgrade)
{
    RIRProjectIO::instance()->initNewProject();
    // Unsaved work is what brings up the question before closing.
    RIRUndoStack::instance()->makeExtraDirty();
    offer({}, QStringLiteral("QOV-1.9.0.zip"), makePackage(Signer::Publisher));
    QTimer closer;
    // The question blocks inside its own event loop, so a timer started before the click has to
    // dismiss it. The object name picks out that dialog among the open windows.
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == RIRProjectIO::kCloseAskDialogName)
                static_cast<QDialog *>(widget)->reject();
        }
    });
    closer.start(20);
    start(UpgradeChecker::Manual);
    clickUpgradeOffer("actionButton1");

    ASSERT_TRUE(qovtest::waitForSignals(m_signals->updateCancel, 1, 15000));
    EXPECT_FALSE(RIRProjectIO::instance()->isUnloaded());
    EXPECT_FALSE(RIRUndoStack::instance()->isClean());
    EXPECT_EQ(packageDownloads(), 0);
    EXPECT_EQ(m_exitRequests, 0);
    // Otherwise the dirty state could bring up the question in a later test.
    RIRUndoStack::instance()->clear();
}

TEST_F(UpgradeCheckerFlow, ADownloadThatIsNotTheSignedPackageIsDeletedBeforeUnpacking)
{
    // The manifest is validly signed here but names another digest, which can be noticed only once
    // the bytes are there; hence one download before the refusal.
    offer(QJsonObject {{"force_update", true}, {"is_hint", true}}, QStringLiteral("QOV-1.9.0.zip"),
        makePackage(Signer::Publisher), {{"wrongPackageDigest", true}});
    start(UpgradeChecker::Launch);
    clickUpgradeOffer("actionButton1");
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->downloadError, 1, 15000));
    EXPECT_TRUE(m_signals->downloadError.first().at(0).toBool());
    EXPECT_EQ(m_signals->downloadError.first().at(1).toString(),
        QStringLiteral("更新包与签名不符，已停止更新"));
    EXPECT_EQ(packageDownloads(), 1);
    EXPECT_FALSE(QFile::exists(packagePath(QStringLiteral("zip"))));
    expectNothingUnpacked();
    EXPECT_EQ(m_signals->outcomes(), 1);
}

TEST_F(UpgradeCheckerFlow, UnpackedFilesOtherThanTheSignedOnesAreRemovedUnrun)
{
    struct Case
    {
        const char *name;
        QJsonObject signing;
        bool withLink;
    };
    // In each case the archive passes its digest and the mismatch is found among the unpacked
    // files, so the error is unzipError, not downloadError. omitFiles leaves a packed file out of
    // the manifest, alterFiles makes an entry differ from its file, and the link is refused with
    // an unaltered manifest.
    const Case cases[] = {
        {"one extra file", {{"omitFiles", QJsonArray {"updater.sh"}}}, false},
        {"one changed file", {{"alterFiles", QJsonArray {"QovStudioUpdate.app/QovStudioUpdate"}}},
            false},
        {"a link", {}, true},
    };
    for (const Case &c : cases) {
        QDir(m_work.path()).removeRecursively();
        QDir().mkpath(m_work.path());
        offer(QJsonObject {{"force_update", true}, {"is_hint", true}},
            QStringLiteral("QOV-1.9.0.zip"), makePackage(Signer::Publisher, true, c.withLink),
            c.signing);
        start(UpgradeChecker::Launch);
        clickUpgradeOffer("actionButton1");
        ASSERT_TRUE(qovtest::waitForSignals(m_signals->unzipError, 1, 15000)) << c.name;
        EXPECT_TRUE(m_signals->unzipError.first().at(0).toBool()) << c.name;
        EXPECT_EQ(m_signals->unzipError.first().at(1).toString(),
            QStringLiteral("更新包的内容与签名不符，已停止更新"))
            << c.name;
        EXPECT_EQ(m_signals->outcomes(), 1) << c.name;
        expectNothingUnpacked();
        EXPECT_FALSE(QFile::exists(packagePath(QStringLiteral("zip")))) << c.name;
        EXPECT_TRUE(qovtest::waitUntil([] { return !visibleTopLevel<CommonProgressDialog>(); }));
        EXPECT_FALSE(restartOffered()) << c.name;
    }
    EXPECT_FALSE(QFile::exists(m_argvFile));
    EXPECT_EQ(m_exitRequests, 0);
}

TEST_F(UpgradeCheckerFlow, AnUnpackedFolderChangedBeforeTheRestartIsRemovedUnrun)
{
    const QString unpacked = UpgradePlugin::unpackFolderPath();
    const QString changed = QStringLiteral("更新包的内容与签名不符，已停止更新");
    struct Case
    {
        const char *name;
        std::function<void()> change;
        QString message;
    };
    // Each change is made after unpacking was approved, so it tests the second check. An empty
    // added folder is enough to fail it, and so is a program moved away and replaced by a link to
    // its own unchanged bytes. The last case leaves the files alone and raises the running version
    // to the signed 1.9.0.
    const Case cases[] = {
        {"a planted file",
            [&] { writeFile(QDir(unpacked).filePath("planted.sh"), "#!/bin/sh\n", true); },
            changed},
        {"a planted folder", [&] { QDir(unpacked).mkpath("QOV Studio.app/PlugIns"); }, changed},
        {"a changed script",
            [&] {
                writeFile(QDir(unpacked).filePath("updater.sh"), "#!/bin/sh\nrm -rf ~\n", false);
            },
            changed},
        {"the updater replaced by a link",
            [&] {
                const QString program = QDir(unpacked).filePath(
                    QStringLiteral("QovStudioUpdate.app/QovStudioUpdate"));
                QFile::rename(program, QDir(unpacked).filePath("elsewhere"));
                QFile::link(QDir(unpacked).filePath("elsewhere"), program);
            },
            changed},
        {"the kept signature replaced",
            [&] {
                writeFile(UpgradePackageVerifier::keptSignaturePath(unpacked), QByteArray(64, 's'),
                    false);
            },
            QStringLiteral("更新包没有发布者的有效签名，已停止更新")},
        {"the kept manifest removed",
            [&] { QFile::remove(UpgradePackageVerifier::keptManifestPath(unpacked)); },
            QStringLiteral("更新包没有发布者的有效签名，已停止更新")},
        {"the running version is no longer older",
            [] { AppInfo::instance()->setVersion(QStringLiteral("1.9.0")); },
            QStringLiteral("更新包的版本不是所提示的新版本，已停止更新")},
    };
    const QByteArray package = makePackage(Signer::Publisher);
    for (const Case &c : cases) {
        // Set anew each round because a case can change the shared version.
        AppInfo::instance()->setVersion(QStringLiteral("1.8.6"));
        offer({}, QStringLiteral("QOV-1.9.0.zip"), package);
        start(UpgradeChecker::Manual);
        clickUpgradeOffer("actionButton1");
        waitForRestartOffer();
        // The change must come between the restart offer and the click: earlier the folder is not
        // ready yet, later it has already been checked.
        c.change();
        const auto text = answerMessageBox();
        clickRestart();
        EXPECT_EQ(*text, c.message) << c.name;
        EXPECT_EQ(m_exitRequests, 0) << c.name;
        EXPECT_FALSE(QFile::exists(m_argvFile)) << c.name;
        expectNothingUnpacked();
        EXPECT_EQ(m_signals->outcomes(), 0) << c.name;
    }
    RIRProjectIO::instance()->initNewProject();
}

TEST_F(UpgradeCheckerFlow, PackagesThatDoNotUnpackEndInAnUnzipError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Both offers agree with their manifest, so the failure lies in unpacking and not in the
    // download.
    const Case cases[] = {
        {"QOV-1.9.0.tar", makePackage(Signer::Publisher)}, // no zip by its name
        {"QOV-1.9.0.zip", QByteArray("this is not a zip archive")}, // unzip exits non-zero
    };
    for (const Case &c : cases) {
        offer(QJsonObject {{"force_update", true}, {"is_hint", true}}, QString::fromLatin1(c.name),
            c.bytes);
        start(UpgradeChecker::Launch);
        ASSERT_TRUE(
            qovtest::waitUntil([] { return visibleTopLevel<UpgradeAlertDialog>(); }, 15000));
        // A forced offer has quitting on the button where a normal one has "下次再说", so there is no
        // way to go on with the old version.
        EXPECT_EQ(visibleTopLevel<UpgradeAlertDialog>()
                      ->findChild<CommonButton *>(QStringLiteral("actionButton0"))
                      ->title(),
            QStringLiteral("退出程序"));
        clickUpgradeOffer("actionButton1");
        ASSERT_TRUE(qovtest::waitForSignals(m_signals->unzipError, 1, 15000)) << c.name;
        EXPECT_TRUE(m_signals->unzipError.first().at(0).toBool()) << c.name;
        EXPECT_EQ(m_signals->unzipError.first().at(1).toString(), QStringLiteral("解压失败"));
        EXPECT_EQ(m_signals->outcomes(), 1) << c.name;
        EXPECT_TRUE(qovtest::waitUntil([] { return !visibleTopLevel<CommonProgressDialog>(); }));
    }
}

TEST_F(UpgradeCheckerFlow, CancellingTheDownloadEndsInOneUpdateCancel)
{
    // A slow transfer keeps the progress dialog up long enough to be cancelled.
    ASSERT_NO_FATAL_FAILURE(offerSlowPackage());
    start(UpgradeChecker::Manual);
    clickUpgradeOffer("actionButton1");
    ASSERT_TRUE(qovtest::waitUntil([] { return visibleTopLevel<CommonProgressDialog>(); }));
    visibleTopLevel<CommonProgressDialog>()->reject();
    // Checked without waiting: the signal is sent while reject() runs.
    ASSERT_EQ(m_signals->updateCancel.count(), 1);
    EXPECT_FALSE(m_signals->updateCancel.first().at(0).toBool());

    // The transfer runs on; its end changes nothing.
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return QFile::exists(packagePath(QStringLiteral("zip"))); }, 15000));
    // Lets the handlers of the finished transfer run before the count is taken, or a late second
    // signal would be missed.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(m_signals->outcomes(), 1);
}

TEST_F(UpgradeCheckerFlow, ALaunchCheckOffersOnlyWhatTheServerMarksAsHint)
{
    // force_update does not override a false is_hint in a launch check. One byte is enough as a
    // package, since the run ends before a download.
    offer(QJsonObject {{"is_hint", false}, {"force_update", true}}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Launch);
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));
    EXPECT_EQ(visibleTopLevel<UpgradeAlertDialog>(), nullptr);
    // The tip is still stored in the data model, although no dialog was shown.
    ASSERT_NE(UpgradePlugin::instance()->dataModel(), nullptr);
    EXPECT_NE(UpgradePlugin::instance()->dataModel()->tip(), nullptr);
}

TEST_F(UpgradeCheckerFlow, NoTipOrAnUnreadableVersionIsNoNewVersionAndDecliningCancels)
{
    start(UpgradeChecker::Manual); // the stand-in offers nothing by default
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));

    offer(QJsonObject {{"version_name", ""}}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Manual);
    ASSERT_TRUE(qovtest::waitForSignals(m_signals->noNewVersion, 1, 15000));

    offer({}, QStringLiteral("p.zip"), "x");
    start(UpgradeChecker::Manual);
    m_checker->startCheck(UpgradeChecker::Manual); // refused while the first one runs
    clickUpgradeOffer("actionButton0");
    ASSERT_EQ(m_signals->updateCancel.count(), 1);
    EXPECT_FALSE(m_signals->updateCancel.first().at(0).toBool());
    EXPECT_EQ(m_signals->outcomes(), 1);
    EXPECT_FALSE(QFileInfo::exists(UpgradePlugin::upgradeFolderPath()));
    // Three rounds, three requests: the repeated startCheck() sent none.
    EXPECT_EQ(versionRequests(), 3);
}

TEST_F(UpgradeCheckerFlow, AnUpdaterThatDoesNotStartKeepsTheProgramOpen)
{
    UpgradeAgency agency;
    // Armed before the call, because macStartUpdate() returns only after the box is answered.
    const auto text = answerMessageBox();
    agency.macStartUpdate(QDir(m_work.path()).filePath(QStringLiteral("absent/QovStudioUpdate")),
        QDir(m_work.path()).filePath(QStringLiteral("updater.sh")));
    EXPECT_EQ(*text, QStringLiteral("升级程序不存在，请重新检查更新！"));
    // A failed start must not request the exit, or the user would be left with neither the updater
    // nor the running program.
    EXPECT_EQ(m_exitRequests, 0);
}
