#include "Test/Unit/TestUnitDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "Platform/CrashDump/CrashDumpHandler.h"
#include "Test/Unit/DeveloperTools.h"
#include "Test/Unit/TestBaseUnit.h"
#include "Test/Unit/TestManager.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"
#include "support/StandinSignIn.h"
#include "support/TempHome.h"

namespace {

struct Entry
{
    const char *title;
    const char *unitClass;
};

// The dialog's entries in their order, with the unit class each runs.
const Entry kEntries[] = {
    {"Network Config", "TestNetworkConfigUnit"},
    {"Dns Resolve Config", "TestDnsResolveConfigUnit"},
    {"Visual Analytics", "TestBaseUnit"},
    {"Project Spy", "TestProjectSpyUnit"},
    {"Router Toast Test", "TestBaseUnit"},
    {"Crash Test", "TestBaseUnit"},
    {"Write Minidump", "TestBaseUnit"},
    {"Ai Plugin Task Test", "TestAiPluginTaskUnit"},
    {"Launch Task Test", "TestBaseUnit"},
    {"Json Test", "TestJsonUnit"},
    {"Notification Test", "TestNotificationUnit"},
    {"QOV Network Test", "TestNetworkUnit"},
    {"QOV Network Download Test", "TestNetworkDownloadUnit"},
    {"Crypto Test", "TestCryptoUnit"},
    {"Common Alert Dialog Test", "TestAlertDialogUnit"},
    {"Common Progress Dialog Test", "TestProgressDialogUnit"},
    {"Common Loading Dialog Test", "TestBaseUnit"},
    {"Path Helper Test", "TestPathHelperUnit"},
    {"CSSvsSynthParamDataModel Test", "TestBaseUnit"},
    {"Export Audio Loading Test", "TestBaseUnit"},
    {"Log Test", "TestLogUnit"},
    {"Piece File Unpack Test", "TestPieceUnpackUnit"},
    {"Notice Alert Dialog Test", "TestNoticeUnit"},
    {"Upgrade Alert Dialog Test", "TestUpgrageUnit"},
    {"UpgradeChecker showRestartDialog", "TestBaseUnit"},
    {"Load raw CMUDict data into CMUDictHelper", "TestLoadRawCMUDictUnit"},
    {"Dump CMUDict data file from CMUDictHelper", "TestDumpCMUDictDataUnit"},
    {"Restore CMUDictHelper by loading internal CMUDict data",
        "TestRestoreInternalCMUDictDataUnit"},
    {"Launch Video Guide balloon tip (as needed)", "TestBaseUnit"},
    {"Launch Video Guide balloon tip (forced)", "TestBaseUnit"},
    {"Reset Video Guide balloon tip flag", "TestBaseUnit"},
    {"Login Options Dialog", "TestBaseUnit"},
    {"Login Phone Dialog", "TestBaseUnit"},
    {"User Info Confirm Dialog", "TestBaseUnit"},
    {"Launch Rookie Guide entrance hint dialog (as needed)", "TestBaseUnit"},
    {"Launch Rookie Guide entrance hint dialog (forced)", "TestBaseUnit"},
    {"Reset Rookie Guide entrance hint flag", "TestBaseUnit"},
    {"Launch Newbie Guide entrance hint dialog (as needed)", "TestBaseUnit"},
    {"Launch Newbie Guide entrance hint dialog (forced)", "TestBaseUnit"},
    {"Reset Newbie Guide entrance hint flag", "TestBaseUnit"},
    {"Network Helper Unit Reset", "TestNetworkHelperUnit"},
    {"NetworkDoHLookup test", "TestNetworkDoHLookup"},
    {"Test Connect Unit", "TestConnectUnit"},
    {"Show Old Global Test", "TestGlobalUnit"},
    {"Toggle should draw sec on time ruler", "TestBaseUnit"},
    {"CommonSvgWidget test", "TestBaseUnit"},
    {"Custom RoundedRect test", "TestBaseUnit"},
    {"Rap Test", "TestBaseUnit"},
    {"Test System Locale Unit", "TestSystemLocaleUnit"},
    {"Test Collapsible Flow Layout", "TestBaseUnit"},
    {"Test Blur Image", "TestBaseUnit"},
    {"Test QDateTimeHelper", "TestBaseUnit"},
    {"Test SettingsPlugin(new)", "TestBaseUnit"},
    {"Segmentation Test", "TestBaseUnit"},
    {"Test TS Converter Unit", "TestTSConverterUnit"},
    {"Test Area Code Sort Unit", "TestAreaCodeUnit"},
};
constexpr int kEntryCount = int(sizeof kEntries / sizeof kEntries[0]);

// The dynamic type's name: not every unit declares its own meta-object.
std::string className(const TestBaseUnit &unit)
{
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(unit).name(), nullptr, nullptr, &status);
    const std::string result = status == 0 && name ? name : typeid(unit).name();
    std::free(name);
    return result;
}

QString titleOfRow(int number)
{
    return QString::fromUtf8(kEntries[number - 1].title);
}

QListWidgetItem *rowItem(const TestUnitDialog &dialog, int number)
{
    return dialog.listWidget()->item(number - 1);
}

// The program's other windows that show; the test dialog and the boxes are left out.
QSet<QWidget *> otherVisibleWindows()
{
    QSet<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<TestUnitDialog *>(widget)
            && !qobject_cast<QMessageBox *>(widget))
            windows.insert(widget);
    }
    return windows;
}

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts its runs; stands beside the real entries to show which one a click picks.
class CountingUnit : public TestBaseUnit
{
public:
    CountingUnit(const QString &title, QObject *parent)
        : TestBaseUnit(parent)
    {
        setTitle(title);
    }
    void exec() override { ++runs; }
    int runs = 0;
};

class ProbeDialog : public TestUnitDialog
{
public:
    CountingUnit *addCountingUnit(const QString &title)
    {
        auto *unit = new CountingUnit(title, this);
        m_units.append(unit);
        return unit;
    }
};

class TestUnitDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        const QString problem = qovtest::setGuides(qovtest::Guides::Confirmed);
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }

    void TearDown() override { flushDeferredDeletes(); }

    void click(TestUnitDialog &dialog, int number) { dialog.itemClicked(rowItem(dialog, number)); }
};

} // namespace

TEST_F(TestUnitDialogTest, RowsAreTheEntriesInTableOrderEachOwnedByTheDialog)
{
    TestUnitDialog dialog;
    ASSERT_EQ(dialog.listWidget()->count(), kEntryCount);
    ASSERT_EQ(dialog.units().size(), kEntryCount);
    for (int row = 0; row < kEntryCount; ++row) {
        const QString title = QString::fromUtf8(kEntries[row].title);
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(dialog.listWidget()->item(row)->text(), title);
        TestBaseUnit *unit = dialog.units().at(row);
        EXPECT_EQ(unit->title(), title);
        EXPECT_EQ(className(*unit), kEntries[row].unitClass);
        EXPECT_EQ(unit->parent(), &dialog);
    }
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TestUnitDialog"));
    EXPECT_EQ(dialog.size(), QSize(443, 410));
    EXPECT_EQ(dialog.filterEdit()->placeholderText(), QStringLiteral("Filter"));
    EXPECT_TRUE(dialog.filterEdit()->isClearButtonEnabled());
}

TEST_F(TestUnitDialogTest, TheFilterShowsTheRowsHoldingItsTextInAnyCase)
{
    TestUnitDialog dialog;
    const std::vector<int> dialogRows = {15, 16, 17, 23, 24, 25, 32, 33, 34, 35, 36, 38, 39};
    std::vector<int> everyRow;
    for (int number = 1; number <= kEntryCount; ++number)
        everyRow.push_back(number);
    struct Case
    {
        const char *filter;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"dialog", dialogRows},
        {"DIALOG", dialogRows},
        {"Log Test", {15, 16, 17, 21, 23, 24}},
        {"no entry is called this", {}},
        {"", everyRow},
    };
    // Typing runs nothing: no window, no log line.
    LogCapture log;
    const QSet<QWidget *> windowsBefore = otherVisibleWindows();
    for (const Case &c : cases) {
        dialog.filterEdit()->setText(QString::fromUtf8(c.filter));
        std::vector<int> shown;
        for (int number = 1; number <= kEntryCount; ++number) {
            if (!rowItem(dialog, number)->isHidden())
                shown.push_back(number);
        }
        EXPECT_EQ(shown, c.shown) << "filter '" << c.filter << "'";
    }
    EXPECT_EQ(otherVisibleWindows(), windowsBefore);
    EXPECT_TRUE(log.messages().isEmpty()) << qPrintable(log.messages().join('\n'));
}

TEST_F(TestUnitDialogTest, AClickRunsTheFirstEntryOfExactlyThatTitle)
{
    ProbeDialog dialog;
    CountingUnit *first = dialog.addCountingUnit(QStringLiteral("Probe"));
    CountingUnit *second = dialog.addCountingUnit(QStringLiteral("Probe"));
    CountingUnit *lower = dialog.addCountingUnit(QStringLiteral("probe"));
    struct Case
    {
        const char *rowText;
        int first, second, lower;
    };
    const Case cases[] = {
        {"Probe", 1, 0, 0},
        {"probe", 1, 0, 1},
        {"Probe ", 1, 0, 1},
        {"Prob", 1, 0, 1},
        {"Probe", 2, 0, 1},
    };
    for (const Case &c : cases) {
        QListWidgetItem item(QString::fromUtf8(c.rowText));
        dialog.itemClicked(&item);
        EXPECT_EQ(first->runs, c.first) << "'" << c.rowText << "'";
        EXPECT_EQ(second->runs, c.second) << "'" << c.rowText << "'";
        EXPECT_EQ(lower->runs, c.lower) << "'" << c.rowText << "'";
    }
}

TEST_F(TestUnitDialogTest, APointerClickOnARowRunsThatEntryOnce)
{
    TestUnitDialog dialog;
    dialog.show();
    QListWidget *list = dialog.listWidget();
    QListWidgetItem *item = rowItem(dialog, 52); // "Test QDateTimeHelper"
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    ASSERT_FALSE(rect.isEmpty());
    QSignalSpy clicked(list, &QListWidget::itemClicked);
    LogCapture log;
    const QPoint at = rect.center();
    QWidget *viewport = list->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    ASSERT_EQ(clicked.count(), 1);
    int dates = 0;
    for (const QString &line : log.messages(QtDebugMsg))
        dates += line.contains(QStringLiteral("2023-11-05 20:40:42.027")) ? 1 : 0;
    EXPECT_EQ(dates, 1) << qPrintable(log.messages().join('\n'));
}

TEST_F(TestUnitDialogTest, TheTimeRulerToggleFlipsTheSwitchAndSaysSoEachTime)
{
    TestManager *manager = TestManager::instance();
    ASSERT_NE(manager, nullptr);
    manager->resetConfigs();
    TestConfigs *configs = manager->configs();
    ASSERT_FALSE(configs->showSecOnTimeline());
    QSignalSpy changed(configs, &TestConfigs::showSecOnTimelineChanged);

    TestUnitDialog dialog;
    ModalWatchdog watchdog;
    MessageBoxAnswerer answerer(QMessageBox::Yes, TestUnitDialog::kInfoBoxName);
    click(dialog, 45);
    EXPECT_TRUE(manager->configs()->showSecOnTimeline());
    click(dialog, 45);
    EXPECT_FALSE(manager->configs()->showSecOnTimeline());

    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(answerer.texts(),
        QStringList({QStringLiteral("Changed showSecOnTimeline to true"),
            QStringLiteral("Changed showSecOnTimeline to false")}));
    for (const MessageBoxAnswerer::Box &box : answerer.shown()) {
        EXPECT_TRUE(box.title.isEmpty());
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, 1);
        EXPECT_TRUE(box.parentless);
    }
    EXPECT_FALSE(watchdog.fired());
}

TEST_F(TestUnitDialogTest, AsNeededRowsOfConfirmedGuidesOnlySayThereIsNoNeed)
{
    TestUnitDialog dialog;
    for (int number : {29, 35, 38}) {
        SCOPED_TRACE(qPrintable(titleOfRow(number)));
        const QSet<QWidget *> windowsBefore = otherVisibleWindows();
        ModalWatchdog watchdog;
        MessageBoxAnswerer answerer(QMessageBox::Yes, TestUnitDialog::kInfoBoxName);
        click(dialog, number);
        EXPECT_EQ(answerer.texts(), QStringList {QStringLiteral("No need to show")});
        QCoreApplication::processEvents();
        EXPECT_EQ(otherVisibleWindows(), windowsBefore);
        EXPECT_FALSE(watchdog.fired());
    }
    EXPECT_EQ(VideoGuideManager::instance()->balloonTip(), nullptr);
}

TEST_F(TestUnitDialogTest, ResetRowsMakeTheirGuideDueAgain)
{
    TestUnitDialog dialog;
    struct Case
    {
        int row;
        std::function<bool()> needToShow;
    };
    const Case cases[] = {
        {31, [] { return VideoGuideManager::instance()->needToShow(); }},
        {37, [] { return RookieGuideManager::instance()->needToShow(); }},
        {40, [] { return NewbieGuideManager::instance()->needToShow(); }},
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(c.needToShow()) << c.row;
        click(dialog, c.row);
        EXPECT_TRUE(c.needToShow()) << c.row;
    }
}

TEST_F(TestUnitDialogTest, RowsThatNeedTheStudioDoNothingWithoutOne)
{
    TestUnitDialog dialog;
    dialog.show();
    struct Case
    {
        int row;
        bool warns;
    };
    const Case cases[] = {
        {5, false}, // no window takes the toast: this dialog refuses router toasts
        {19, false}, // no client configuration yet
        {48, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(titleOfRow(c.row)));
        const QSet<QWidget *> windowsBefore = otherVisibleWindows();
        LogCapture log;
        click(dialog, c.row);
        QCoreApplication::processEvents();
        EXPECT_EQ(otherVisibleWindows(), windowsBefore);
        EXPECT_EQ(log.contains(QStringLiteral("needs the studio window")), c.warns)
            << qPrintable(log.messages().join('\n'));
    }
}

TEST_F(TestUnitDialogTest, TheRestartRowsCheckerGoesWithItsDialog)
{
    TestUnitDialog dialog;
    const QSet<QWidget *> windowsBefore = otherVisibleWindows();
    click(dialog, 25);
    QPointer<CommonAlertDialog> restart;
    for (QWidget *window : otherVisibleWindows() - windowsBefore) {
        if (window->objectName() == QLatin1String("upgradeRestartDialog"))
            restart = qobject_cast<CommonAlertDialog *>(window);
    }
    ASSERT_FALSE(restart.isNull());
    // Its restart button calls back into the checker.
    QPointer<UpgradeChecker> checker
        = restart->findChild<UpgradeChecker *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(checker.isNull());
    restart->close();
    EXPECT_TRUE(qovtest::waitUntil([&] { return restart.isNull() && checker.isNull(); }));
}

TEST_F(TestUnitDialogTest, TheDialogDeletesItsUnitsInListOrder)
{
    auto *dialog = new TestUnitDialog();
    QList<int> order;
    for (int row = 0; row < dialog->units().size(); ++row) {
        QObject::connect(
            dialog->units().at(row), &QObject::destroyed, [&order, row] { order.append(row); });
    }
    delete dialog;
    ASSERT_EQ(order.size(), kEntryCount);
    for (int row = 0; row < kEntryCount; ++row)
        EXPECT_EQ(order.at(row), row);
}

TEST_F(TestUnitDialogTest, ReopeningTheDialogGivesFreshUnits)
{
    DeveloperTools::install();
    TestManager *manager = TestManager::instance();
    ASSERT_NE(manager, nullptr);
    manager->showUnitTestDialog();
    ASSERT_NE(manager->unitTestDialog(), nullptr);
    QList<QPointer<TestBaseUnit>> first;
    for (TestBaseUnit *unit : manager->unitTestDialog()->units())
        first.append(unit);
    manager->unitTestDialog()->close();
    ASSERT_TRUE(qovtest::waitUntilAllDestroyed(first));

    manager->showUnitTestDialog();
    TestUnitDialog *second = manager->unitTestDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->units().size(), kEntryCount);
    for (TestBaseUnit *unit : second->units())
        EXPECT_EQ(unit->parent(), second);
    manager->dismissUnitTestDialog();
}

// --- the crash rows, each in a process of its own -----------------------------------------

namespace {

const char kScenarioVar[] = "QOV_TEST_DIALOG_CRASH_SCENARIO";
const char kDumpFolderVar[] = "QOV_TEST_DIALOG_DUMP_FOLDER";

void say(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

} // namespace

TEST(TestUnitDialogCrashChild, DISABLED_Run)
{
    const QString scenario = qEnvironmentVariable(kScenarioVar);
    if (scenario.isEmpty())
        GTEST_SKIP();
    const QString folder = qEnvironmentVariable(kDumpFolderVar);
    if (scenario != QLatin1String("minidump-uninstalled")) {
        ASSERT_TRUE(CrashDumpHandler::setDumpPath(QDir(folder).filePath(QStringLiteral("dumps")),
            QDir(folder).filePath(QStringLiteral("crash.note")), {}));
    }
    TestUnitDialog dialog;
    const int row = scenario == QLatin1String("crash") ? 6 : 7;
    dialog.itemClicked(dialog.listWidget()->item(row - 1));
    dialog.itemClicked(dialog.listWidget()->item(row - 1));
    say("alive\n");
}

namespace {

class TestUnitDialogCrashTest : public TempHomeTest
{
protected:
    qovtest::ChildRun runChild(const char *scenario)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kScenarioVar), QString::fromLatin1(scenario));
        environment.insert(QString::fromLatin1(kDumpFolderVar), m_home.home());
        return qovtest::runTestInChild(
            QStringLiteral("TestUnitDialogCrashChild.DISABLED_Run"), environment, 60000);
    }

    // A child that ran its entry twice and went on to its end.
    void runLiveChild(const char *scenario)
    {
        const qovtest::ChildRun child = runChild(scenario);
        ASSERT_TRUE(child.started);
        ASSERT_TRUE(child.finished);
        EXPECT_EQ(child.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(child.exitCode, 0) << child.standardOutput.constData();
        EXPECT_TRUE(child.standardOutput.contains("alive\n")) << child.standardError.constData();
    }

    QStringList dumps() const
    {
        QDir folder(m_home.home() + QStringLiteral("/dumps"));
        QStringList paths;
        for (const QString &name : folder.entryList({QStringLiteral("*.dmp")}, QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(TestUnitDialogCrashTest, CrashTestEndsTheProcessWithADump)
{
    const qovtest::ChildRun child = runChild("crash");
    ASSERT_TRUE(child.started);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitStatus, QProcess::CrashExit);
    EXPECT_EQ(child.exitCode, SIGSEGV);
    EXPECT_FALSE(child.standardOutput.contains("alive"));
    const QStringList written = dumps();
    ASSERT_EQ(written.size(), 1) << child.standardError.constData();
    EXPECT_TRUE(read(written.first()).startsWith("QOV crash dump 1\nsignal: 11 SIGSEGV\n"));
    EXPECT_TRUE(QFile::exists(m_home.home() + QStringLiteral("/crash.note")));
}

TEST_F(TestUnitDialogCrashTest, WriteMinidumpLeavesAFreshDumpEachTimeAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(runLiveChild("minidump"));
    const QStringList written = dumps();
    ASSERT_EQ(written.size(), 2);
    for (const QString &path : written) {
        const QByteArray dump = read(path);
        EXPECT_TRUE(dump.startsWith("QOV crash dump 1\nsignal: 0 none\n")) << dump.constData();
        EXPECT_TRUE(dump.endsWith("end\n"));
    }
    // Only a crash leaves a note for the next launch.
    EXPECT_FALSE(QFile::exists(m_home.home() + QStringLiteral("/crash.note")));
}

TEST_F(TestUnitDialogCrashTest, WriteMinidumpWithoutCrashReportsWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(runLiveChild("minidump-uninstalled"));
    EXPECT_TRUE(dumps().isEmpty());
    EXPECT_EQ(CrashDumpHandler::writeDumpNow(), QString()); // nor here, never installed
}
