#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPair>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestItem.h"

namespace {

using AiPluginTaskUI::AcapellaConvert;
using AiPluginTaskUI::MusicSeparation;

constexpr int kScrollTestRowCount = 20;

AiPluginTaskUIManager *manager()
{
    return AiPluginTaskUIManager::instance();
}

// Fills an empty slot with a new row of its kind; a slot once filled stays filled, also after
// its row was removed, so the row ids of one dialog are never handed out twice.
void addOnce(AiPluginTaskUIOpInfo &slot, AiPluginTaskUI::GroupType type, const QString &title)
{
    AiPluginTaskUIManager *panel = manager();
    if (slot.taskId != 0 || !panel)
        return;
    AiPluginTaskUIOperation *operation = panel->addOperation(type);
    if (!operation)
        return;
    operation->setTitle(title);
    slot.groupType = type;
    slot.taskId = operation->taskId();
}

// The panel logs a failed look-up itself.
AiPluginTaskUIOperation *find(const AiPluginTaskUIOpInfo &slot)
{
    AiPluginTaskUIManager *panel = manager();
    return panel ? panel->getOperation(slot) : nullptr;
}

void withOperation(
    const AiPluginTaskUIOpInfo &slot, const std::function<void(AiPluginTaskUIOperation *)> &action)
{
    if (AiPluginTaskUIOperation *operation = find(slot))
        action(operation);
}

void setStatus(const AiPluginTaskUIOpInfo &slot, AiPluginTaskUI::OperationStatus status)
{
    withOperation(
        slot, [status](AiPluginTaskUIOperation *operation) { operation->setStatus(status); });
}

enum class RowToast { AsItIs, OwnTitle, Off };

// The toast switch and text go before the status: reaching Failed or Finished is what raises
// the row's toast.
void endTask(const AiPluginTaskUIOpInfo &slot, AiPluginTaskUI::OperationStatus status,
    RowToast toast, const QString &title)
{
    withOperation(slot, [&](AiPluginTaskUIOperation *operation) {
        const bool failed = status == AiPluginTaskUI::Failed;
        if (toast != RowToast::AsItIs) {
            const bool enabled = toast == RowToast::OwnTitle;
            if (failed)
                operation->setEnableErrorToast(enabled);
            else
                operation->setEnableSuccessToast(enabled);
        }
        if (toast == RowToast::OwnTitle) {
            if (failed)
                operation->setErrorToastMessage(title);
            else
                operation->setSuccessToastMessage(title);
        }
        operation->setStatus(status);
    });
}

} // namespace

AiPluginTaskTestDialog::AiPluginTaskTestDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setObjectName(QStringLiteral("AiPluginTaskTestDialog"));
    resize(400, 300);
    setRouterToastEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setStyleSheet(QStringLiteral("#listWidget{\nfont-size:14px;\ncolor:#FFFFFF;\n"
                                               "border:1px solid #EEEEEE;\n}\n"
                                               "QListWidget::item{\nheight:40px\n}\n"));
    layout->addWidget(m_listWidget, 0, 0);
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setOrientation(Qt::Horizontal);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttonBox, 1, 0);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    makeTestItems();
    for (AiPluginTaskTestItem *item : std::as_const(items))
        m_listWidget->addItem(item->title());
    connect(m_listWidget, &QListWidget::itemClicked, this, &AiPluginTaskTestDialog::itemClicked);
}

AiPluginTaskTestDialog::~AiPluginTaskTestDialog()
{
    qDeleteAll(items);
    items.clear();
}

void AiPluginTaskTestDialog::itemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text();
    // Every item of that title, not only the first.
    for (AiPluginTaskTestItem *testItem : std::as_const(items)) {
        if (testItem->title() == text)
            testItem->click();
    }
}

void AiPluginTaskTestDialog::addItem(const QString &title, std::function<void()> action)
{
    auto *item = new AiPluginTaskTestItem();
    item->setTitle(title);
    connect(item, &AiPluginTaskTestItem::execCall, this, std::move(action));
    items.append(item);
}

void AiPluginTaskTestDialog::makeTestItems()
{
    using namespace AiPluginTaskUI;
    // The four slots in the order the wait, start and remove rows name them.
    struct Slot
    {
        AiPluginTaskUIOpInfo *info;
        QString suffix;
    };
    const QList<Slot> taskSlots = {
        {&musicSeparationOp1, QStringLiteral("task id 1, 音乐分离")},
        {&musicSeparationOp2, QStringLiteral("task id 2, 音乐分离")},
        {&acapellaConvertOp1, QStringLiteral("task id 1, 干声转换")},
        {&acapellaConvertOp2, QStringLiteral("task id 2, 干声转换")},
    };

    addItem(QStringLiteral("scrollTest"), [] {
        if (AiPluginTaskUIManager *panel = manager()) {
            for (int i = 0; i < kScrollTestRowCount; ++i)
                panel->addOperation(MusicSeparation);
        }
    });
    addItem(QStringLiteral("显示Ai音频渲染任务任务提示UI"), [] {
        if (AiPluginTaskUIManager *panel = manager())
            panel->showAiComposeTaskAlertWidget();
    });
    addItem(QStringLiteral("关闭Ai音频渲染任务任务提示UI"), [] {
        if (AiPluginTaskUIManager *panel = manager())
            panel->dismissAiComposeTaskAlertWidget();
    });
    addItem(QStringLiteral("显示Ai参数请求任务任务提示UI"), [] {
        if (AiPluginTaskUIManager *panel = manager())
            panel->showAiParamsTaskAlertWidget();
    });
    addItem(QStringLiteral("关闭Ai参数请求任务任务提示UI"), [] {
        if (AiPluginTaskUIManager *panel = manager())
            panel->dismissAiParamsTaskAlertWidget();
    });

    addItem(QStringLiteral("add task id 1, 音乐分离"),
        [this] { addOnce(musicSeparationOp1, MusicSeparation, QStringLiteral("音乐分离 1")); });
    addItem(QStringLiteral("add task id 2, 音乐分离"),
        [this] { addOnce(musicSeparationOp2, MusicSeparation, QStringLiteral("音乐分离 2")); });
    addItem(QStringLiteral("add task id 1, 干声转换"),
        [this] { addOnce(acapellaConvertOp1, AcapellaConvert, QStringLiteral("干声转换 1")); });
    addItem(QStringLiteral("add task id 2, 干声转换"),
        [this] { addOnce(acapellaConvertOp2, AcapellaConvert, QStringLiteral("干声转换 2")); });

    const QStringList renameRows = {
        QStringLiteral("change task id 1 音乐分离, name1"),
        QStringLiteral("change task id 2 音乐分离, name2"),
        QStringLiteral("change task id 1 干声转换, name1"),
        QStringLiteral("change task id 2 干声转换, name2"),
    };
    const QStringList newNames = {
        QStringLiteral("name1 XXXXXXXXXXXXXXXXXXXXXXXXXXX"),
        QStringLiteral("name2"),
        QStringLiteral("name1"),
        QStringLiteral("name2"),
    };
    for (int i = 0; i < taskSlots.size(); ++i) {
        AiPluginTaskUIOpInfo *info = taskSlots[i].info;
        const QString name = newNames[i];
        addItem(renameRows[i], [info, name] {
            withOperation(
                *info, [&name](AiPluginTaskUIOperation *operation) { operation->setTitle(name); });
        });
    }
    const QPair<QString, OperationStatus> statusRows[] = {
        {QStringLiteral("wait "), Waiting},
        {QStringLiteral("start "), Running},
    };
    for (const auto &[verb, status] : statusRows) {
        for (const Slot &slot : taskSlots) {
            AiPluginTaskUIOpInfo *info = slot.info;
            addItem(verb + slot.suffix, [info, status = status] { setStatus(*info, status); });
        }
    }

    struct EndRow
    {
        const char *title;
        AiPluginTaskUIOpInfo *slot;
        OperationStatus status;
        RowToast toast;
    };
    // "...-没有toast" acts on the second dry-vocal row, whatever its title says.
    const EndRow endRows[] = {
        {"fail task id 1, 音乐分离", &musicSeparationOp1, Failed, RowToast::AsItIs},
        {"fail task id 2, 音乐分离-定制toast", &musicSeparationOp2, Failed, RowToast::OwnTitle},
        {"fail task id 1, 干声转换", &acapellaConvertOp1, Failed, RowToast::AsItIs},
        {"fail task id 2, 音乐分离-没有toast", &acapellaConvertOp2, Failed, RowToast::Off},
        {"finish task id 1, 音乐分离", &musicSeparationOp1, Finished, RowToast::AsItIs},
        {"finish task id 2, 音乐分离-定制toast", &musicSeparationOp2, Finished, RowToast::OwnTitle},
        {"finish task id 1, 干声转换", &acapellaConvertOp1, Finished, RowToast::AsItIs},
        {"finish task id 2, 干声转换", &acapellaConvertOp2, Finished, RowToast::Off},
    };
    for (const EndRow &row : endRows) {
        const QString title = QString::fromUtf8(row.title);
        AiPluginTaskUIOpInfo *info = row.slot;
        const OperationStatus status = row.status;
        const RowToast toast = row.toast;
        addItem(title, [info, status, toast, title] { endTask(*info, status, toast, title); });
    }

    for (const Slot &slot : taskSlots) {
        AiPluginTaskUIOpInfo *info = slot.info;
        addItem(QStringLiteral("remove ") + slot.suffix, [info] {
            if (AiPluginTaskUIManager *panel = manager())
                panel->deleteOperation(*info);
        });
    }
}
