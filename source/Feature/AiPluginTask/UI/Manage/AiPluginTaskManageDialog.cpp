/*
 * Builds the window that lists the AI plug-in tasks and keeps it in step with the task UI manager.
 * The constructor creates the widgets through Form, swaps the scroll bar, subscribes to the
 * manager's count signals and then fills header and list once. Later signals lead back to the same
 * two fill methods, makeDisplayContent for the counts and makeListContent for the rows. Both read
 * the manager afresh, so no task state is stored here. A cancel click travels from its row through
 * a lambda and leaves as onTaskDidCancel; the dialog itself cancels nothing.
 */
#include "Feature/AiPluginTask/UI/Manage/AiPluginTaskManageDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/Scroll/AnimationListWidget.h"
#include "Base/UIKit/Scroll/VerticalScrollBar.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListGroupWidget.h"
#include "Feature/AiPluginTask/UI/Manage/APTMDialogListItemWidget.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

// The width is the list's 316 px less its 1 px border on either side, and matches the fixed width
// of the row widgets. Change them together, or rows are cut off or leave a gap.
const QSize kRowSizeHint(314, 33);
// From this many rows on the list always shows its scroll bar.
constexpr int kScrollBarRowCount = 10;

// A row widget of type Row in a new, inert item at the end of list.
template <typename Row>
Row *addRow(QListWidget *list)
{
    // Constructing the item with the list appends it at once, which setItemWidget needs. The list
    // then owns both item and row, so callers must not delete the returned row or keep it past the
    // next clear(). The size hint is set by hand because an item does not take its height from its
    // widget.
    auto *item = new QListWidgetItem(list);
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(kRowSizeHint);
    auto *row = new Row(nullptr);
    list->setItemWidget(item, row);
    return row;
}

// The first rule finds the dialog by its object name, so a dialog with another name loses its
// background. Eight-digit colours are #AARRGGBB: #00202226 is fully transparent.
const char kDialogStyle[] = "#AiPluginTaskManageDialog{border-radius:10px;"
                            "background-color:#292C32;}\n"
                            "QScrollBar:vertical{border:none;background:#00202226;width:12px;}\n"
                            "QScrollBar::handle:vertical{background:#202226;"
                            "border:1px solid rgba(255, 255, 255, 0);border-radius:4px;"
                            "width:8px;}\n"
                            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{"
                            "height:0px;}\n"
                            "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
                            "background:none;width:0px;height:0px;}";

// The style sheet also reaches the panel's children, which topbarFrame relies on: its sheet holds
// a rule for the child named topbar and none for itself.
QFrame *makePanel(const QString &name, QWidget *parent, const QString &style)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(style);
    return frame;
}

// Installs the layout on the widget, which must not have one yet. A negative spacing leaves the
// style's default in force, while 0 really closes the gaps.
template <typename Layout>
Layout *makeLayout(QWidget *on, const QMargins &margins, int spacing = -1)
{
    auto *layout = new Layout(on);
    layout->setContentsMargins(margins);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QSpacerItem *makeExpander()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The frame must already carry a box layout, so makeLayout has to run on it first; the cast result
// is used unchecked. Equal expanders on both sides keep the label in the middle whatever its text
// length.
QLabel *makeCentredLabel(QFrame *frame, const QString &name, const QString &style)
{
    auto *layout = qobject_cast<QBoxLayout *>(frame->layout());
    auto *label = new QLabel(frame);
    label->setObjectName(name);
    label->setStyleSheet(style);
    layout->addItem(makeExpander());
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addItem(makeExpander());
    return label;
}

} // namespace

// The pointers do not own their widgets: each widget has a Qt parent below the dialog and is
// deleted with it, not with Form.
struct AiPluginTaskManageDialog::Form
{
    QFrame *topbarFrame = nullptr;
    QWidget *topbar = nullptr;
    WindowsWindowControlButtons *winControlWidget = nullptr;
    QFrame *contentView = nullptr;
    QFrame *frame = nullptr;
    QLabel *titleLbl = nullptr;
    QFrame *frame_2 = nullptr;
    QLabel *descriptionLbl = nullptr;
    QFrame *frame_3 = nullptr;
    AnimationListWidget *listWidget = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("AiPluginTaskManageDialog"));
        // Minimum and maximum width are both 388, so only the height can change, from 452 upwards.
        dialog->resize(388, 452);
        dialog->setMinimumSize(388, 452);
        dialog->setMaximumWidth(388);
        dialog->setStyleSheet(QString::fromLatin1(kDialogStyle));
        auto *dialogLayout = makeLayout<QVBoxLayout>(dialog, {}, 0);

        topbarFrame = makePanel(QStringLiteral("topbarFrame"), dialog,
            QStringLiteral("#topbar{border-top-left-radius:10px;border-top-right-radius:10px;"
                           "background-color:#343740;}"));
        topbarFrame->setFixedHeight(32);
        dialogLayout->addWidget(topbarFrame);
        makeLayout<QHBoxLayout>(topbarFrame, {});
        topbar = new QWidget(topbarFrame);
        topbar->setObjectName(QStringLiteral("topbar"));
        // Makes the widget paint the background that the parent's #topbar rule gives it.
        topbar->setAttribute(Qt::WA_StyledBackground);
        topbarFrame->layout()->addWidget(topbar);
        auto *topbarLayout = makeLayout<QHBoxLayout>(topbar, {});
        topbarLayout->addItem(makeExpander());
        winControlWidget = new WindowsWindowControlButtons(topbar);
        winControlWidget->setObjectName(QStringLiteral("winControlWidget"));
        winControlWidget->setFixedWidth(24);
        topbarLayout->addWidget(winControlWidget);

        contentView = makePanel(QStringLiteral("contentView"), dialog,
            QStringLiteral("#contentView{border-bottom-left-radius:10px;"
                           "border-bottom-right-radius:10px;background-color:#292C32;}"));
        dialogLayout->addWidget(contentView);
        auto *contentLayout = makeLayout<QVBoxLayout>(contentView, {}, 0);

        frame = makePanel(QStringLiteral("frame"), contentView, QStringLiteral("border:none;"));
        contentLayout->addWidget(frame);
        makeLayout<QHBoxLayout>(frame, QMargins(0, 24, 0, 0), 0);
        titleLbl = makeCentredLabel(frame, QStringLiteral("titleLbl"),
            QStringLiteral("#titleLbl{border:none;font-weight:700;font-size:13;line-height:16;"
                           "color:#FFFFFF;}"));

        frame_2 = makePanel(QStringLiteral("frame_2"), contentView, QStringLiteral("border:none;"));
        contentLayout->addWidget(frame_2);
        makeLayout<QHBoxLayout>(frame_2, QMargins(0, 10, 0, 10));
        descriptionLbl = makeCentredLabel(frame_2, QStringLiteral("descriptionLbl"),
            QStringLiteral("#descriptionLbl{border:none;font-weight:400;font-size:13;"
                           "line-height:16;color:#4CFFFFFF;}"));

        frame_3 = makePanel(QStringLiteral("frame_3"), contentView, QStringLiteral("border:none;"));
        contentLayout->addWidget(frame_3);
        auto *listLayout = makeLayout<QVBoxLayout>(frame_3, QMargins(36, 0, 36, 24));
        listWidget = new AnimationListWidget(frame_3);
        listWidget->setObjectName(QStringLiteral("listWidget"));
        // The width is what the side margins leave over: 388 - 36 - 36 = 316.
        listWidget->setMinimumSize(316, 316);
        listWidget->setMaximumWidth(316);
        listWidget->setStyleSheet(QStringLiteral(
            "#listWidget{background-color:#202226;border:1px solid #343740;border-radius:4px;}"));
        listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        listWidget->setAutoScrollMargin(16);
        listLayout->addWidget(listWidget);
    }
};

AiPluginTaskManageDialog::AiPluginTaskManageDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(std::make_unique<Form>())
{
    // Has to come first, since everything below, initViews included, reaches into the widgets it
    // creates.
    m_ui->setupUi(this);
    m_ui->titleLbl->setText(tr("AI插件任务"));

    setWindowModality(Qt::ApplicationModal);
    // Lets whatever lies behind the window show outside the 10 px rounded corners, which would
    // otherwise sit in an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("AI插件任务"));
    setRouterToastEnabled(false);

    initViews();

    if (AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance()) {
        connect(manager, &AiPluginTaskUIManager::groupCountChanged, this,
            &AiPluginTaskManageDialog::onGroupCountChanged);
        connect(manager, &AiPluginTaskUIManager::totalCountChanged, this,
            &AiPluginTaskManageDialog::onOperationTotalCountChanged);
        connect(manager, &AiPluginTaskUIManager::onGoingCountChanged, this,
            &AiPluginTaskManageDialog::onOperationOnGoingCountChanged);
    }

    // The signals only tell of later changes, so the present state is read once here. Without a
    // manager the dialog still opens, showing 0/0 and an empty list.
    makeDisplayContent();
    makeListContent();
}

// Defaulted here rather than in the header because unique_ptr needs the complete Form to delete
// it.
AiPluginTaskManageDialog::~AiPluginTaskManageDialog() = default;

void AiPluginTaskManageDialog::initViews()
{
    AnimationListWidget *list = m_ui->listWidget;
    // The view deletes its old scroll bar on this call, so a pointer to the old one must not be
    // kept. The old bar's parent is read before the swap.
    list->setVerticalScrollBar(new VerticalScrollBar(list->verticalScrollBar()->parentWidget()));
    // Scrolling by item would jump a whole 33 px row at a time.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_ui->topbarFrame);
    }
}

void AiPluginTaskManageDialog::makeDisplayContent()
{
    m_ui->titleLbl->setText(tr("AI插件任务"));
    m_ui->titleLbl->adjustSize();
    const AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    const int onGoing = manager ? manager->onGoingCount() : 0;
    const int total = manager ? manager->totalCount() : 0;
    // The total given to tr() only selects the plural form of a translation; the visible numbers
    // come from the arg() calls, running tasks first.
    m_ui->descriptionLbl->setText(
        tr("%1/%2个任务进行中...", nullptr, total).arg(onGoing).arg(total));
    m_ui->descriptionLbl->adjustSize();
}

void AiPluginTaskManageDialog::makeListContent()
{
    // Removes the row widgets together with their items, so no row, nor its cancel connection, is
    // carried over into the new list.
    m_ui->listWidget->clear();
    int rows = 0;
    if (const AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance()) {
        for (AiPluginTaskUIGroup *group : manager->getGroupList()) {
            // Null groups and tasks are skipped and not counted. A group without tasks still takes
            // one row.
            if (!group)
                continue;
            addGroupListItem(group);
            ++rows;
            for (AiPluginTaskUIOperation *operation : group->getOperationList()) {
                if (!operation)
                    continue;
                addOperationListItem(operation);
                ++rows;
            }
        }
    }
    m_ui->listWidget->adjustSize();
    // Returns the dialog to its size hint within the fixed width and the minimum height, so a
    // rebuild can change the current height.
    adjustSize();
    // Headings count as rows: two groups of four tasks make 2 + 8 = 10. Ten rows need 330 px and
    // no longer fit the list's minimum height of 316, while nine need 297.
    if (rows >= kScrollBarRowCount)
        m_ui->listWidget->verticalScrollBar()->setVisible(true);
}

void AiPluginTaskManageDialog::addGroupListItem(AiPluginTaskUIGroup *group)
{
    addRow<APTMDialogListGroupWidget>(m_ui->listWidget)->setUpData(group);
}

void AiPluginTaskManageDialog::addOperationListItem(AiPluginTaskUIOperation *operation)
{
    auto *row = addRow<APTMDialogListItemWidget>(m_ui->listWidget);
    row->setUpData(operation);
    // The dialog is the connection's context, so the lambda cannot run after it is destroyed. The
    // pointer is passed on unchecked and may be null, so receivers must test it.
    connect(row, &APTMDialogListItemWidget::cancelClicked, this,
        [this](AiPluginTaskUIOperation *data) { Q_EMIT onTaskDidCancel(data); });
}

// The header shows no group count and needs no refresh.
void AiPluginTaskManageDialog::onGroupCountChanged()
{
    makeListContent();
}

// The total appears in the header and also decides which rows exist, so both are redone.
void AiPluginTaskManageDialog::onOperationTotalCountChanged()
{
    makeDisplayContent();
    makeListContent();
}

// The rows stay as they are: a task that starts or ends without being added or removed needs no
// new row, and leaving the list alone keeps its scroll position.
void AiPluginTaskManageDialog::onOperationOnGoingCountChanged()
{
    makeDisplayContent();
}

void AiPluginTaskManageDialog::onClosed()
{
    Q_EMIT onDialogClose();
}

// The base class's resize handling is deliberately not reached from here. The layouts still follow
// the new size, because Qt hands resizes to them apart from this handler.
void AiPluginTaskManageDialog::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}

void AiPluginTaskManageDialog::closeEvent(QCloseEvent *event)
{
    // The base class handles the event before listeners hear of the closing. The signal follows
    // whether the event was accepted or ignored.
    NavigatorDialog::closeEvent(event);
    Q_EMIT onDialogClose();
}
