/*
 * Builds the settings window and passes page requests between its buttons and the window's user. A
 * click leaves through onBtnClick() as notifyTriggerType; the receiver makes the page and hands it
 * back through setCurrentPage(), which checks the matching button, puts the page into the scroll
 * area and shows the window if it is hidden. Closing leaves the page in place, so the same window
 * serves the next open.
 */
#include "Feature/Settings/SettingsDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWindow>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Feature/Create/CreateManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

const QSize kDialogSize(760, 560);
constexpr int kTitleBarHeight = 32;
constexpr int kButtonColumnWidth = 120;
constexpr int kPageButtonHeight = 40;

// The selectors match the object names set in buildForm(), so a renamed widget loses its style.
// The frameShape value 4 is QFrame::HLine and picks out the separator lines.
const char *const kStyleSheet
    = "#SettingsDialog { background: transparent; }"
      "#settingsMainFrame { background: #292C32; border: 1px solid #343740; border-radius: 8px; }"
      "#titleStrip { background: #343740; border: none; border-top-left-radius: 8px;"
      " border-top-right-radius: 8px; }"
      "#titleLbl { color: #FFFFFF; font-size: 13px; background: transparent; }"
      "#btnColumn { background: #292C32; border: none; border-right: 1px solid #343740; }"
      "#btnColumn QPushButton { border: none; background: transparent; color: #B4B4B9;"
      " font-size: 13px; text-align: center; }"
      "#btnColumn QPushButton:hover { color: #FFFFFF; }"
      "#btnColumn QPushButton:checked { color: #FFFFFF; background: #3A3E48; }"
      "#btnColumn QFrame[frameShape=\"4\"] { background: #343740; border: none; }"
      "#scrollArea { background: transparent; border: none; }"
      "#scrollArea > QWidget > QWidget { background: transparent; }";

QFrame *makeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

template <typename Layout>
Layout *makeTightLayout(QWidget *parent)
{
    auto *layout = new Layout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QFrame *makeSeparator(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Has to come first: the title bar handed to the helper and the buttons connected in
    // initViews() are made here.
    buildForm();
    setWindowFlag(Qt::Dialog);
    // Lets the corners outside the main frame's 8px radius show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_titleBar);
    }
    setWindowTitle(tr("设置"));
    initViews();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildForm()
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    auto *dialogLayout = makeTightLayout<QVBoxLayout>(this);

    QFrame *mainFrame = makeFrame("settingsMainFrame", this);
    dialogLayout->addWidget(mainFrame);
    auto *mainLayout = makeTightLayout<QVBoxLayout>(mainFrame);

    m_titleBar = makeFrame("titleStrip", mainFrame);
    m_titleBar->setFixedHeight(kTitleBarHeight);
    mainLayout->addWidget(m_titleBar);
    auto *titleLayout = makeTightLayout<QHBoxLayout>(m_titleBar);
    titleLayout->setContentsMargins(0, 0, 3, 0);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *winWidget = new WindowsWindowControlButtons(m_titleBar);
    winWidget->setObjectName(QStringLiteral("winWidget"));
    winWidget->setButtons(
        BaseWindowControlButtons::CloseButton | BaseWindowControlButtons::MinimizeButton);
    titleLayout->addWidget(winWidget);

    QFrame *bodyFrame = makeFrame("bodyFrame", mainFrame);
    mainLayout->addWidget(bodyFrame);
    auto *bodyLayout = makeTightLayout<QHBoxLayout>(bodyFrame);

    QFrame *column = makeFrame("btnColumn", bodyFrame);
    column->setFixedWidth(kButtonColumnWidth);
    bodyLayout->addWidget(column);
    auto *columnLayout = makeTightLayout<QVBoxLayout>(column);
    // The button field is a reference to a member pointer, so the loop below fills m_commonBtn,
    // m_audioBtn and m_updateBtn through this table although the table itself is const.
    const struct
    {
        QPushButton *&button;
        const char *name;
        QString text;
        SettingsPage type;
    } buttons[] = {
        {m_commonBtn, "commonBtn", tr("通用"), SettingsPage::Common},
        {m_audioBtn, "audioBtn", tr("音频"), SettingsPage::Audio},
        {m_updateBtn, "updateBtn", tr("更新"), SettingsPage::Upgrade},
    };
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(entry.text, column);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setCheckable(true);
        // Among the siblings in the column, checking one button unchecks the others.
        button->setAutoExclusive(true);
        button->setFixedHeight(kPageButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // onBtnClick() reads this number back; the audio button, for example, carries 2.
        button->setProperty("type", static_cast<int>(entry.type));
        columnLayout->addWidget(button);
        columnLayout->addWidget(
            makeSeparator(QStringLiteral("%1Line").arg(QString::fromLatin1(entry.name)), column));
        entry.button = button;
        m_buttons.append(button);
    }
    columnLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_commonBtn->setChecked(true);

    m_scrollArea = new QScrollArea(bodyFrame);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fits the page to the viewport instead of leaving it at its own size.
    m_scrollArea->setWidgetResizable(true);
    bodyLayout->addWidget(m_scrollArea);
}

// The constructor runs this once; a second call would connect every button again, and one click
// would then request its page twice.
void SettingsDialog::initViews()
{
    for (QPushButton *button : std::as_const(m_buttons))
        connect(button, &QPushButton::clicked, this, &SettingsDialog::onBtnClick);
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });
}

// A null page still moves the checked button, but keeps the page already in the scroll area.
void SettingsDialog::setCurrentPage(QWidget *page, SettingsPage type)
{
    setBtnChecked(type);
    // The scroll area deletes the page it held; handing it that page again would delete it.
    if (page && page != m_scrollArea->widget())
        m_scrollArea->setWidget(page);
    if (isHidden()) {
        // The size is settled before the move, since centring depends on it, and the transient
        // parent is set before the window is mapped.
        setFixedSize(kDialogSize);
        ScreenUtils::moveToMainWidgetCenter(this);
        keepAboveStudio();
        show();
        raise();
    }
}

void SettingsDialog::keepAboveStudio()
{
    // The dialog has no Qt parent; without a transient parent a window manager may map it
    // below the studio window, out of sight.
    CreateManager *create = CreateManager::instance();
    QWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio || studio == this)
        return;
    // windowHandle() is null until a widget has a native window, and winId() forces one to be
    // made. Without these calls a dialog not shown before would get no transient parent.
    winId();
    studio->winId();
    if (QWindow *own = windowHandle())
        own->setTransientParent(studio->windowHandle());
}

// Checking a button in code emits no clicked signal, so this does not lead back to onBtnClick()
// and a new page request.
void SettingsDialog::setBtnChecked(SettingsPage type)
{
    if (QPushButton *button = pageButton(type))
        button->setChecked(true);
}

QWidget *SettingsDialog::currentPageWidget() const
{
    return m_scrollArea->widget();
}

QPushButton *SettingsDialog::pageButton(SettingsPage type) const
{
    // Audio and values outside the enum both end at the audio button. With no default label, a
    // compiler that warns about unhandled enum values can point out a newly added page.
    switch (type) {
    case SettingsPage::Upgrade:
        return m_updateBtn;
    case SettingsPage::Common:
        return m_commonBtn;
    case SettingsPage::Audio:
        break;
    }
    return m_audioBtn;
}

void SettingsDialog::onBtnClick()
{
    // sender() is null when the slot is called directly instead of through a signal; no page is
    // requested then.
    const auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // Stays false if the property is missing or is not a number, which keeps a stray 0 from going
    // out as a page.
    bool ok = false;
    const int type = button->property("type").toInt(&ok);
    if (ok)
        Q_EMIT notifyTriggerType(static_cast<SettingsPage>(type));
}

void SettingsDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // The style sheet's background needs the widget primitive drawn; nothing else is.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // The base class runs first so that ignore() has the last word on the event. An ignored close
    // leaves the window open, hence the explicit hide(); setCurrentPage() later finds it hidden
    // and sizes, centres and shows it again.
    NavigatorDialog::closeEvent(event);
    // Reused on the next open.
    event->ignore();
    hide();
}
