#include "Test/Unit/TestUnitDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSet>
#include <QVBoxLayout>

#include <csignal>
#include <functional>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Base/UIKit/Image/CommonImageWidget.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentationTestPanel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"
#include "Feature/Login/LoginManager.h"
#include "Platform/CrashDump/CrashDumpHandler.h"
#include "Test/Unit/TestBaseUnit.h"
#include "Test/Unit/TestManager.h"
#include "Test/Unit/Units/AiPluginTask/TestAiPluginTaskUnit.h"
#include "Test/Unit/Units/AlertDialog/TestAlertDialogUnit.h"
#include "Test/Unit/Units/AreaCode/TestAreaCodeUnit.h"
#include "Test/Unit/Units/CMUDict/TestDumpCMUDictDataUnit.h"
#include "Test/Unit/Units/CMUDict/TestLoadRawCMUDictUnit.h"
#include "Test/Unit/Units/CMUDict/TestRestoreInternalCMUDictDataUnit.h"
#include "Test/Unit/Units/Connect/TestConnectUnit.h"
#include "Test/Unit/Units/Crypto/TestCryptoUnit.h"
#include "Test/Unit/Units/DnsResolve/TestDnsResolveConfigUnit.h"
#include "Test/Unit/Units/Drawing/TestBlurImageForm.h"
#include "Test/Unit/Units/Drawing/TestCollapsibleFlowLayoutForm.h"
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectWidget.h"
#include "Test/Unit/Units/Global/TestGlobalUnit.h"
#include "Test/Unit/Units/Json/TestJsonUnit.h"
#include "Test/Unit/Units/Log/TestLogUnit.h"
#include "Test/Unit/Units/Network/TestNetworkConfigUnit.h"
#include "Test/Unit/Units/Network/TestNetworkDoHLookup.h"
#include "Test/Unit/Units/Network/TestNetworkDownloadUnit.h"
#include "Test/Unit/Units/Network/TestNetworkHelperUnit.h"
#include "Test/Unit/Units/Network/TestNetworkUnit.h"
#include "Test/Unit/Units/Notice/TestNoticeUnit.h"
#include "Test/Unit/Units/Notice/TestNotificationUnit.h"
#include "Test/Unit/Units/PathHelper/TestPathHelperUnit.h"
#include "Test/Unit/Units/PieceUnpack/TestPieceUnpackUnit.h"
#include "Test/Unit/Units/ProgressDialog/TestProgressDialogUnit.h"
#include "Test/Unit/Units/ProjectSpy/TestProjectSpyUnit.h"
#include "Test/Unit/Units/RapTest/RapTestInfoPanel.h"
#include "Test/Unit/Units/SystemLocale/TestSystemLocaleUnit.h"
#include "Test/Unit/Units/TSConverter/TestTSConverterUnit.h"
#include "Test/Unit/Units/Upgrade/TestUpgrageUnit.h"

namespace {

// Modal, parentless, empty title, one OK button; returns when it is answered.
void showInformation(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok);
    box.setObjectName(TestUnitDialog::kInfoBoxName);
    box.exec();
}

// A guide's show-if-needed entry: says so first when the guide needs no showing.
template <class Manager>
void showAsNeeded(void (Manager::*showIfNeeded)())
{
    Manager *manager = Manager::instance();
    if (!manager)
        return;
    if (!manager->needToShow())
        showInformation(QStringLiteral("No need to show"));
    (manager->*showIfNeeded)();
}

// Windows the entries open are top-level and go away when closed.
template <class Window>
Window *newWindow()
{
    auto *window = new Window();
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

// For the rows that call one operation on a singleton, which may be gone at exit.
template <class Manager>
void onInstance(void (Manager::*operation)())
{
    if (Manager *manager = Manager::instance())
        (manager->*operation)();
}

template <class Manager>
void resetGuideFlag()
{
    if (Manager *manager = Manager::instance())
        manager->setHasBeenConfirmed(false);
}

template <class Unit>
TestBaseUnit *unitRow(QObject *parent)
{
    return new Unit(parent);
}

void toggleSecondsOnTimeline()
{
    TestManager *manager = TestManager::instance();
    if (!manager)
        return;
    TestConfigs *configs = manager->configs();
    const bool shown = !configs->showSecOnTimeline();
    configs->setShowSecOnTimeline(shown);
    showInformation(QStringLiteral("Changed showSecOnTimeline to %1")
                        .arg(shown ? QStringLiteral("true") : QStringLiteral("false")));
}

void logSynthParams()
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    ClientSetUpDataModel *model = plugin ? plugin->dataModel() : nullptr;
    if (!model)
        return; // no client configuration yet
    if (CSSvsSynthParamDataModel *params = model->getSynthParam())
        QOV_LOG_DEBUG << params->toJsonObject();
}

void writeMinidump()
{
    const QString path = CrashDumpHandler::writeDumpNow();
    if (path.isEmpty())
        QOV_LOG_WARN << "No minidump written: crash reports are off or the folder is not writable.";
    else
        QOV_LOG_DEBUG << "Minidump written to" << path;
}

QSet<CommonAlertDialog *> openAlertDialogs()
{
    QSet<CommonAlertDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CommonAlertDialog *>(widget))
            dialogs.insert(dialog);
    }
    return dialogs;
}

void showUpgradeRestartDialog()
{
    // The restart button calls back into the checker, so the checker goes with the dialog.
    const QSet<CommonAlertDialog *> before = openAlertDialogs();
    auto *checker = new UpgradeChecker();
    checker->showRestartDialog();
    for (CommonAlertDialog *dialog : openAlertDialogs()) {
        if (!before.contains(dialog)) {
            checker->setParent(dialog);
            return;
        }
    }
    checker->deleteLater();
}

void showRapPanel()
{
    // The panel follows the studio's piano roll; there is nothing to follow before it.
    CreateManager *create = CreateManager::instance();
    if (!create || !create->getMainStudioWidget()) {
        QOV_LOG_WARN << "Rap Test needs the studio window, which is not open.";
        return;
    }
    newWindow<RapTestInfoPanel>()->show();
}

} // namespace

TestUnitDialog::TestUnitDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setObjectName(QStringLiteral("TestUnitDialog"));
    resize(443, 410);
    setWindowTitle(QStringLiteral("Internal Test Dialog"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // A developer window: the router's toasts belong over the studio, not over this.
    setRouterToastEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Filter"));
    m_filterEdit->setClearButtonEnabled(true);
    layout->addWidget(m_filterEdit);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    layout->addWidget(m_listWidget);

    connect(m_filterEdit, &QLineEdit::textChanged, this, &TestUnitDialog::applyFilter);
    connect(m_listWidget, &QListWidget::itemClicked, this, &TestUnitDialog::itemClicked);

    makeTestUnits();
    makeListWidgetContent();
}

TestUnitDialog::~TestUnitDialog()
{
    const QList<TestBaseUnit *> units = std::exchange(m_units, {});
    for (TestBaseUnit *unit : units)
        delete unit;
}

void TestUnitDialog::makeTestUnits()
{
    using Action = std::function<void(TestBaseUnit *)>;
    using Factory = TestBaseUnit *(*)(QObject *);
    struct Row
    {
        const char *title;
        Factory unit; // null: a plain unit running action
        Action action;
    };
    const auto inlineRow = [](const char *title, std::function<void()> action) {
        return Row {title, nullptr, [action = std::move(action)](TestBaseUnit *) { action(); }};
    };
    const Row rows[] = {
        {"Network Config", unitRow<TestNetworkConfigUnit>, {}},
        {"Dns Resolve Config", unitRow<TestDnsResolveConfigUnit>, {}},
        inlineRow("Visual Analytics", [] { AnalyticsPlugin::showVisualAnalyticsDialog(); }),
        {"Project Spy", unitRow<TestProjectSpyUnit>, {}},
        inlineRow("Router Toast Test",
            [] {
                QOVRouterToast::show(
                    QStringLiteral("This is A Test"), QOVRouterToast::Error, 3.0, nullptr);
            }),
        inlineRow("Crash Test",
            [] {
                QOV_LOG_WARN << "Crash Test: raising SIGSEGV.";
                std::raise(SIGSEGV);
            }),
        inlineRow("Write Minidump", writeMinidump),
        {"Ai Plugin Task Test", unitRow<TestAiPluginTaskUnit>, {}},
        inlineRow("Launch Task Test", [] { onInstance(&LaunchManager::testLaunch); }),
        {"Json Test", unitRow<TestJsonUnit>, {}},
        {"Notification Test", unitRow<TestNotificationUnit>, {}},
        {"QOV Network Test", unitRow<TestNetworkUnit>, {}},
        {"QOV Network Download Test", unitRow<TestNetworkDownloadUnit>, {}},
        {"Crypto Test", unitRow<TestCryptoUnit>, {}},
        {"Common Alert Dialog Test", unitRow<TestAlertDialogUnit>, {}},
        {"Common Progress Dialog Test", unitRow<TestProgressDialogUnit>, {}},
        inlineRow("Common Loading Dialog Test",
            [] {
                auto *dialog = newWindow<CommonLoadingDialog>();
                dialog->setTitle(QStringLiteral("XXXXXdsjfhd"));
                dialog->show();
            }),
        {"Path Helper Test", unitRow<TestPathHelperUnit>, {}},
        inlineRow("CSSvsSynthParamDataModel Test", logSynthParams),
        inlineRow("Export Audio Loading Test",
            [] {
                auto *dialog = newWindow<ExportAudioSynthesisDialog>();
                dialog->setTitle(QStringLiteral("XXXXXdsjfhd"));
                // Nothing is rendering here, so its cancel just ends it.
                QObject::connect(
                    dialog, &ExportAudioSynthesisDialog::cancelClicked, dialog, &QWidget::close);
                dialog->show();
            }),
        {"Log Test", unitRow<TestLogUnit>, {}},
        {"Piece File Unpack Test", unitRow<TestPieceUnpackUnit>, {}},
        {"Notice Alert Dialog Test", unitRow<TestNoticeUnit>, {}},
        {"Upgrade Alert Dialog Test", unitRow<TestUpgrageUnit>, {}},
        inlineRow("UpgradeChecker showRestartDialog", showUpgradeRestartDialog),
        {"Load raw CMUDict data into CMUDictHelper", unitRow<TestLoadRawCMUDictUnit>, {}},
        {"Dump CMUDict data file from CMUDictHelper", unitRow<TestDumpCMUDictDataUnit>, {}},
        {"Restore CMUDictHelper by loading internal CMUDict data",
            unitRow<TestRestoreInternalCMUDictDataUnit>, {}},
        inlineRow("Launch Video Guide balloon tip (as needed)",
            [] { showAsNeeded(&VideoGuideManager::showBalloonTipIfNeeded); }),
        inlineRow("Launch Video Guide balloon tip (forced)",
            [] { onInstance(&VideoGuideManager::showBalloonTip); }),
        inlineRow(
            "Reset Video Guide balloon tip flag", [] { resetGuideFlag<VideoGuideManager>(); }),
        inlineRow(
            "Login Options Dialog", [] { onInstance(&LoginManager::showLoginOptionsDialog); }),
        inlineRow("Login Phone Dialog", [] { onInstance(&LoginManager::showLoginPhoneDialog); }),
        {"User Info Confirm Dialog", nullptr,
            [](TestBaseUnit *unit) {
                // A child of its unit: it goes with the dialog.
                (new UserInfoConfirmController(unit))->prepareToShowDialog();
            }},
        inlineRow("Launch Rookie Guide entrance hint dialog (as needed)",
            [] { showAsNeeded(&RookieGuideManager::showGuideEntranceDialogIfNeeded); }),
        inlineRow("Launch Rookie Guide entrance hint dialog (forced)",
            [] { onInstance(&RookieGuideManager::showGuideEntranceDialog); }),
        inlineRow(
            "Reset Rookie Guide entrance hint flag", [] { resetGuideFlag<RookieGuideManager>(); }),
        inlineRow("Launch Newbie Guide entrance hint dialog (as needed)",
            [] { showAsNeeded(&NewbieGuideManager::showGuideIfNeeded); }),
        inlineRow("Launch Newbie Guide entrance hint dialog (forced)",
            [] { onInstance(&NewbieGuideManager::showGuide); }),
        inlineRow(
            "Reset Newbie Guide entrance hint flag", [] { resetGuideFlag<NewbieGuideManager>(); }),
        {"Network Helper Unit Reset", unitRow<TestNetworkHelperUnit>, {}},
        {"NetworkDoHLookup test", unitRow<TestNetworkDoHLookup>, {}},
        {"Test Connect Unit", unitRow<TestConnectUnit>, {}},
        {"Show Old Global Test", unitRow<TestGlobalUnit>, {}},
        inlineRow("Toggle should draw sec on time ruler", toggleSecondsOnTimeline),
        inlineRow("CommonSvgWidget test",
            [] {
                auto *widget = newWindow<CommonImageWidget>();
                widget->setImageUrl(QStringLiteral(":/res/Feature/Launch/main_logo.png"));
                widget->resize(440, 552);
                widget->show();
            }),
        inlineRow(
            "Custom RoundedRect test", [] { newWindow<TestCustomRoundedRectWidget>()->show(); }),
        inlineRow("Rap Test", showRapPanel),
        {"Test System Locale Unit", unitRow<TestSystemLocaleUnit>, {}},
        inlineRow("Test Collapsible Flow Layout",
            [] { newWindow<TestCollapsibleFlowLayoutForm>()->show(); }),
        inlineRow("Test Blur Image", [] { newWindow<TestBlurImageForm>()->show(); }),
        inlineRow("Test QDateTimeHelper",
            [] {
                QOV_LOG_DEBUG << QDateTimeHelper::utcDateTimeOfServerTimeStamp(1699216842027LL);
            }),
        inlineRow("Test SettingsPlugin(new)", [] { onInstance(&SettingsPlugin::internalTest); }),
        inlineRow("Segmentation Test", [] { newWindow<SVSSegmentationTestPanel>()->show(); }),
        {"Test TS Converter Unit", unitRow<TestTSConverterUnit>, {}},
        {"Test Area Code Sort Unit", unitRow<TestAreaCodeUnit>, {}},
    };

    for (const Row &row : rows) {
        TestBaseUnit *unit = row.unit ? row.unit(this) : new TestBaseUnit(this);
        unit->setTitle(QString::fromUtf8(row.title));
        if (row.action) {
            connect(
                unit, &TestBaseUnit::execCall, this, [unit, action = row.action] { action(unit); });
        }
        m_units.append(unit);
    }
}

void TestUnitDialog::makeListWidgetContent()
{
    for (TestBaseUnit *unit : std::as_const(m_units))
        m_listWidget->addItem(unit->title());
}

void TestUnitDialog::applyFilter()
{
    const QString filter = m_filterEdit->text();
    for (int row = 0; row < m_listWidget->count(); ++row) {
        QListWidgetItem *item = m_listWidget->item(row);
        item->setHidden(!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive));
    }
}

void TestUnitDialog::itemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text();
    for (TestBaseUnit *unit : std::as_const(m_units)) {
        if (unit->title() == text) {
            unit->exec();
            return;
        }
    }
}
