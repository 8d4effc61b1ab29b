/*
 * Walks a real studio window through a fixed series of screen states, and at each one stores
 * widget rectangles and texts in m_layout and a picture in m_grabs. The steps in run() build on
 * each other: the task rows must exist before the alert can be measured, and the task list is
 * opened by clicking the alert's own button. A step that fails adds a line through note() and
 * leaves its remaining fields at their defaults, while the later steps still run; only a missing
 * studio window ends the run. The rows and the config task maker are process-wide, so the
 * destructor takes them back.
 */
#include "AiTasksDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Task/Task.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListGroupWidget.h"
#include "Feature/AiPluginTask/UI/Toast/AiPluginTaskSuccessToast.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertBusyIndicator.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/DemoMain.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

// Limit in milliseconds for each waitUntil() here. A wait that runs out is noted as a problem and
// the step carries on.
constexpr int kWaitMs = 20000;
// 32 bars of 1920 ticks, 61440 in all, which is 64 s at 960 ticks a second.
constexpr int kProjectTicks = 1920 * 32;
// Long enough that a loaded machine still grabs the toast before it goes.
constexpr int kToastMs = 60000;
// The vocal of the confirm dialog: 12 s at 120 bpm (960 ticks a second).
constexpr int kVocalTicks = 12 * 960;

// The queue state the dialog asks for, answered at once: slow, 30 s of waiting, twice as
// fast as the audio plays.
class SlowQueueConfigTask : public Task<AcapellaConvertConfig, QString>
{
public:
    // Nothing in this file keeps the pointer that the task maker returns, so the task is set to
    // delete itself.
    SlowQueueConfigTask() { setAutoDelete(true); }

    void handle() override
    {
        AcapellaConvertConfig config;
        // grabConfirmDialog() waits until the busy indicator reports this same level, so the two
        // must use one constant.
        config.level = AiTasksDemo::kQueueLevel;
        config.version = QStringLiteral("demo-1");
        config.time = 30;
        config.rate = 2;
        finish(config, QString());
    }
};

struct DemoRow
{
    AiPluginTaskUI::GroupType type;
    const char *title;
    AiPluginTaskUI::OperationStatus status;
};

// Group rows come first in the list; the running conversion is row kHoveredRow.
const DemoRow kRows[] = {
    {AiPluginTaskUI::AcapellaConvert, "Vocal A", AiPluginTaskUI::Running},
    {AiPluginTaskUI::AcapellaConvert, "Vocal B", AiPluginTaskUI::Waiting},
    {AiPluginTaskUI::TempoDetect, "Riff", AiPluginTaskUI::Running},
};

// Looks through all descendants for a label by object name. A null widget or a missing label both
// give an empty string, so callers can pass a lookup result without checking it.
QString labelText(const QWidget *widget, const char *name)
{
    const auto *label = widget ? widget->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

// Sees only animations that sit in the object tree under parent. When none of them drives the
// target the answer is false, which grabToast() takes as "at rest".
bool isAnimated(const QWidget *parent, const QObject *target)
{
    for (const QPropertyAnimation *animation : parent->findChildren<QPropertyAnimation *>()) {
        if (animation->targetObject() == target
            && animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

} // namespace

// Sets up process-wide look and services only; no window exists until run().
AiTasksDemo::AiTasksDemo()
{
    // The program's look at start-up: the dark theme, its fonts and the interface language's
    // font families; and the animation clock.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    qovtest::loadDesignInterfaceLanguage();
    AnimationManager::Start();
    MetaRegistry::registerMetaTypes();
}

// The rows go first, while the project they were shown over is still loaded. The task maker is
// cleared here as well because grabConfirmDialog() can return before its own reset.
AiTasksDemo::~AiTasksDemo()
{
    removeRows();
    AcapellaConvertConfirmDialog::setConfigTaskMakerForTests({});
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->unloadCurrentProject();
}

void AiTasksDemo::run()
{
    // The alert and toast steps measure against m_studio and grab it, so nothing after this can
    // work without the window.
    if (!showStudio())
        return;
    addRows();
    grabAlert();
    grabManageDialog();
    grabToast();
    grabConfirmDialog();
    qovtest::settleDemo();
}

bool AiTasksDemo::showStudio()
{
    // The helper reports its own failures through the callback, so they end up in the same problem
    // list as those of the later steps.
    m_studio = qovtest::showDemoStudio(QSize(kWindowWidth, kWindowHeight), kProjectTicks,
        [this](const QString &problem) { note(problem); });
    if (!m_studio)
        return false;
    return true;
}

void AiTasksDemo::addRows()
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    for (const DemoRow &row : kRows) {
        AiPluginTaskUIOperation *operation = manager->addOperation(row.type);
        // A skipped row moves the later ones up. Without "Vocal A", for instance, index
        // kHoveredRow would no longer be the running conversion.
        if (!operation) {
            note(QStringLiteral("the manager added no row for %1").arg(row.title));
            continue;
        }
        // The demo's rows never end; their toasts are the demo's own.
        operation->setEnableSuccessToast(false);
        operation->setEnableErrorToast(false);
        operation->setTitle(QString::fromUtf8(row.title));
        operation->setStatus(row.status);
    }
    // Lets the events raised by the new rows run before grabAlert() asks whether the alert is
    // visible.
    qovtest::settleDemo();
}

void AiTasksDemo::grabAlert()
{
    AiPluginTaskAlertWidget *alert = AiPluginTaskUIManager::instance()->taskAlertWidget();
    // An alert that exists but is hidden counts as a failure too, since the picture would not show
    // it.
    if (!alert || !alert->isVisible()) {
        note(QStringLiteral("the task rows raised no alert over the studio window"));
        return;
    }
    qovtest::settleDemo();
    m_layout.alert = windowRect(alert, m_studio);
    // childRect() is relative to the alert, so the alert's own corner is added: a card at (8, 8)
    // in an alert at (500, 20) becomes (508, 28) in the window.
    m_layout.alertCard
        = qovtest::childRect(alert, "aptawFrame").translated(m_layout.alert.topLeft());
    m_layout.alertText = labelText(alert, "aptawTitleLbl");
    m_grabs.alert = m_studio->grab();
}

void AiTasksDemo::grabManageDialog()
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    AiPluginTaskAlertWidget *alert = manager->taskAlertWidget();
    // Found by object name, so renaming the button in the alert breaks this step with a note, not
    // a build error.
    auto *button
        = alert ? alert->findChild<QPushButton *>(QStringLiteral("aptawClickBtn")) : nullptr;
    if (!button) {
        note(QStringLiteral("no alert button to open the task list"));
        return;
    }
    // A simulated press and release takes the same route as a user's click. The dialog is asked
    // for right afterwards, so the click has to create it before it returns.
    QTest::mouseClick(button, Qt::LeftButton);
    AiPluginTaskManageDialog *dialog = manager->taskManageDialog();
    if (!dialog) {
        note(QStringLiteral("the alert's button opened no task list"));
        return;
    }
    // Not being exposed is only noted; the measurements below still go ahead.
    if (!QTest::qWaitForWindowExposed(dialog))
        note(QStringLiteral("the task list was not exposed"));
    qovtest::settleDemo();
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
    if (!list) {
        note(QStringLiteral("the task list has no list"));
        return;
    }
    m_layout.listRows = list->count();
    m_layout.listHeader = labelText(dialog, "descriptionLbl");
    // Task rows carry another widget class, so the cast gives null and they are skipped. The
    // titles keep the list's order.
    for (int i = 0; i < list->count(); ++i) {
        if (auto *group
            = qobject_cast<APTMDialogListGroupWidget *>(list->itemWidget(list->item(i))))
            m_layout.groupTitles.append(labelText(group, "titleLbl"));
    }
    // The index is checked first, so a list that is too short ends in the note below.
    QWidget *row
        = kHoveredRow < list->count() ? list->itemWidget(list->item(kHoveredRow)) : nullptr;
    if (!row) {
        note(QStringLiteral("the task list has no row %1").arg(kHoveredRow));
        return;
    }
    // The pointer comes over the row as it would from outside it.
    const QPoint inside(row->width() / 2, row->height() / 2);
    // The row's centre in its own coordinates, with integer halves: a 300 x 61 row gives (150,
    // 30).
    QTest::mouseMove(row, inside);
    qovtest::sendEnter(row, inside);
    qovtest::settleDemo();
    m_layout.hoveredRow = windowRect(row, dialog);
    auto *cancel = row->findChild<QPushButton *>(QStringLiteral("cancelBtn"));
    // Both sides of the hover state are recorded. A hidden cancel button leaves a null rectangle
    // and an empty text, and statusShownOnHover tells whether the status label is still there.
    if (cancel && cancel->isVisible()) {
        m_layout.cancelButton = windowRect(cancel, dialog);
        m_layout.cancelText = cancel->text();
    }
    const auto *status = row->findChild<QLabel *>(QStringLiteral("statusLbl"));
    m_layout.statusShownOnHover = status && status->isVisible();
    // Has to come before the close below, while the row is still hovered.
    m_grabs.manage = dialog->grab();

    // Closing the list brings the alert back.
    QPointer<AiPluginTaskManageDialog> guard(dialog);
    dialog->close();
    // The guarded pointer turns null when the dialog is destroyed, which shows that closing really
    // deleted it and did not just hide it.
    if (!qovtest::waitUntil([&guard] { return guard.isNull(); }, kWaitMs))
        note(QStringLiteral("the closed task list was not deleted"));
    qovtest::settleDemo();
}

void AiTasksDemo::grabToast()
{
    const QString text = QStringLiteral("[干声转换]1个任务完成！");
    QPointer<AiPluginTaskSuccessToast> toast
        = AiPluginTaskSuccessToast::toast(text, kToastMs, m_studio);
    if (!toast) {
        note(QStringLiteral("no success toast was shown"));
        return;
    }
    // The wait also ends when the toast is destroyed, so isAnimated() is not asked about a dead
    // object. It may take 20 s of the toast's 60 s, which leaves time for the grab.
    if (!qovtest::waitUntil([&] { return !toast || !isAnimated(m_studio, toast); }, kWaitMs))
        note(QStringLiteral("the toast's slide did not end"));
    qovtest::settleDemo();
    // Checked again because settling runs events, and those can delete the toast.
    if (!toast) {
        note(QStringLiteral("the toast went before it was grabbed"));
        return;
    }
    m_layout.toast = windowRect(toast, m_studio);
    m_layout.toastCard = qovtest::childRect(toast, "widget").translated(m_layout.toast.topLeft());
    m_layout.toastText = toast->label() ? toast->label()->text() : QString();
    m_grabs.toast = m_studio->grab();
    // Deleted by hand so that the demo need not sit out the rest of the 60 s.
    delete toast.data();
    qovtest::settleDemo();
}

void AiTasksDemo::grabConfirmDialog()
{
    // Must be installed before the dialog is built, so that its queue request gets the local
    // answer.
    AcapellaConvertConfirmDialog::setConfigTaskMakerForTests(
        [] { return new SlowQueueConfigTask(); });
    auto pattern = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(
        QStringLiteral("/demo/vocal.wav"), 0, kVocalTicks, 0.0f));
    // The dialog has no parent to delete it and may delete itself, hence the guarded pointer that
    // is tested after each wait.
    QPointer<AcapellaConvertConfirmDialog> dialog
        = new AcapellaConvertConfirmDialog(nullptr, pattern, -1, -1, nullptr);
    dialog->move(40, 40);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        note(QStringLiteral("the confirm dialog was not exposed"));
    auto *indicator
        = dialog->findChild<AcapellaConvertBusyIndicator *>(QStringLiteral("indicatorWidget"));
    // The indicator is a child of the dialog and dies with it, so the dialog is tested before the
    // indicator's level is read.
    if (!indicator
        || !qovtest::waitUntil(
            [&] { return dialog && indicator->level() == kQueueLevel; }, kWaitMs)) {
        note(QStringLiteral("the confirm dialog shows no level %1 queue").arg(kQueueLevel));
    }
    qovtest::settleDemo();
    if (!dialog) {
        note(QStringLiteral("the confirm dialog closed by itself"));
        return;
    }
    // Recorded even when the wait ran out, so the output shows the level that was really on
    // screen. The dot's centre is its corner plus the 6 px radius: (8 + 6, 7 + 6) = (14, 13).
    if (indicator) {
        m_layout.level = indicator->level();
        // The dot is the 12 px circle from (8, 7) of the strip.
        m_layout.dot = windowRect(indicator, dialog).topLeft() + QPointF(14, 13);
    }
    // With no language checked, the rectangle stays null and the name empty.
    if (auto *group = dialog->findChild<QButtonGroup *>(QStringLiteral("langButtonGroup"))) {
        if (QAbstractButton *checked = group->checkedButton()) {
            m_layout.checkedLanguage = windowRect(checked, dialog);
            m_layout.checkedLanguageName = checked->objectName();
        }
    }
    m_grabs.confirm = dialog->grab();
    dialog->reject();
    // reject() may already have destroyed the dialog, in which case the pointer is null and there
    // is nothing left to delete.
    if (dialog)
        dialog->deleteLater();
    qovtest::settleDemo();
    AcapellaConvertConfirmDialog::setConfigTaskMakerForTests({});
}

// Called from the destructor only, so the rows stay in place through all the grabs. Each one is
// deleted by its type and task id together.
void AiTasksDemo::removeRows()
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    if (!manager)
        return;
    for (AiPluginTaskUIGroup *group : manager->getGroupList()) {
        for (AiPluginTaskUIOperation *operation : group->getOperationList())
            manager->deleteOperation({operation->groupType(), operation->taskId()});
    }
    qovtest::settleDemo();
}

// Depends on the given layout alone. Steps that failed still write their keys with the defaults,
// such as level -1 or a null rectangle, so the set of keys is fixed.
QJsonObject AiTasksDemo::toJson(const Layout &layout)
{
    QJsonObject json;
    json[QStringLiteral("alert")] = rectJson(layout.alert);
    json[QStringLiteral("alertCard")] = rectJson(layout.alertCard);
    json[QStringLiteral("alertText")] = layout.alertText;
    json[QStringLiteral("listRows")] = layout.listRows;
    json[QStringLiteral("listHeader")] = layout.listHeader;
    json[QStringLiteral("groupTitles")] = QJsonArray::fromStringList(layout.groupTitles);
    json[QStringLiteral("hoveredRow")] = rectJson(layout.hoveredRow);
    json[QStringLiteral("cancelButton")] = rectJson(layout.cancelButton);
    json[QStringLiteral("cancelText")] = layout.cancelText;
    json[QStringLiteral("statusShownOnHover")] = layout.statusShownOnHover;
    json[QStringLiteral("toast")] = rectJson(layout.toast);
    json[QStringLiteral("toastCard")] = rectJson(layout.toastCard);
    json[QStringLiteral("toastText")] = layout.toastText;
    // A point, written as an [x, y] pair and not through rectJson().
    json[QStringLiteral("dot")] = QJsonArray {layout.dot.x(), layout.dot.y()};
    json[QStringLiteral("level")] = layout.level;
    json[QStringLiteral("checkedLanguage")] = rectJson(layout.checkedLanguage);
    json[QStringLiteral("checkedLanguageName")] = layout.checkedLanguageName;
    return json;
}

QString AiTasksDemo::describe() const
{
    const Layout &l = m_layout;
    QStringList lines;
    lines << QStringLiteral("alert %1: %2").arg(qovtest::rectText(l.alert), l.alertText);
    // The count is filled in first, then both texts in one call, so a percent sign and digit
    // inside the header cannot be taken for a placeholder.
    lines << QStringLiteral("task list: %1 rows, \"%2\", groups %3")
                 .arg(l.listRows)
                 .arg(l.listHeader, l.groupTitles.join(QStringLiteral(", ")));
    lines << QStringLiteral("hovered row %1: \"%2\" at %3")
                 .arg(qovtest::rectText(l.hoveredRow), l.cancelText,
                     qovtest::rectText(l.cancelButton));
    lines << QStringLiteral("toast %1: %2").arg(qovtest::rectText(l.toast), l.toastText);
    lines << QStringLiteral("confirm dialog: level %1, %2 checked")
                 .arg(l.level)
                 .arg(l.checkedLanguageName);
    return lines.join(QLatin1Char('\n'));
}
