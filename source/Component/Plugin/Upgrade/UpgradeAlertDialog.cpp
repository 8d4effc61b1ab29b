/*
 * Builds a frameless, application-modal window that offers an update, and turns a list of actions
 * into its buttons. The constructor lays out the empty form, the setters and addAction only store
 * values, and the first show, open or exec moves them into the widgets through makeContent. A
 * click travels by index from the button to onActionClicked, which lets the action emit its signal
 * and then closes the dialog. Closing also deletes it, so it has to be created on the heap.
 */
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

// The object name is what the #name selectors of the style sheet match.
QFrame *namedFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Word wrap makes a long text grow downwards, where the scroll area can reach it; there is no
// horizontal scroll bar.
QLabel *namedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// The selectors depend on the object names given in buildForm. A name changed on one side only
// loses its style without any error.
const char kStyleSheet[] = R"(
#frame { border-radius: 10px; border: 1px solid #343740; background: #343740; }
#topbar { border-top-left-radius: 10px; border-top-right-radius: 10px; background: #343740; }
#contentFrame { border-bottom-left-radius: 10px; border-bottom-right-radius: 10px;
  border: 1px solid #343740; background: #292C32; }
#scrollArea, #scrollAreaWidgetContents, #scrollContentFrame { background: #292C32; border: none; }
#scrollArea QScrollBar:vertical { width: 5px; background: transparent; }
#scrollArea QScrollBar::handle:vertical { background: #4D000000; border-radius: 2px; min-height: 20px; }
#scrollArea QScrollBar::add-line:vertical, #scrollArea QScrollBar::sub-line:vertical { height: 0px; }
#titleLbl { color: #FFF; font-size: 24px; font-weight: 700; }
#messageLbl { color: rgba(255, 255, 255, 0.5); font-size: 13px; font-weight: 400; }
#lineframe { background: #343740; }
#descriptionLbl { color: #FFF; font-size: 13px; font-weight: 400; }
)";

} // namespace

UpgradeAlertDialog::UpgradeAlertDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    buildForm();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setWindowTitle(tr("提示"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    if (AppInfo *info = AppInfo::instance())
        setWindowIcon(QIcon(info->appIcon()));
    // After close the pointer a caller holds is no longer valid, so callers have to watch
    // destroyed or keep a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the corners outside the rounded frame see-through; otherwise the window's rectangle
    // would show behind them.
    setAttribute(Qt::WA_TranslucentBackground);
    // Fetches the cursor again for the new pixel ratio, for example after a move to a screen with
    // another scale.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this]() {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });
    // Needs m_fakeFrame, so buildForm has to run earlier in the constructor.
    MovableWidgetHelper::fakeNativeFrame(this, m_fakeFrame);
}

// An action that was already deleted elsewhere reads as null through its QPointer, and deleting
// null does nothing.
UpgradeAlertDialog::~UpgradeAlertDialog()
{
    for (const QPointer<UpgradeAlertAction> &action : std::as_const(m_actions))
        delete action.data();
}

void UpgradeAlertDialog::buildForm()
{
    setObjectName(QStringLiteral("UpgradeAlertDialog"));
    resize(416, 512);
    setStyleSheet(QLatin1String(kStyleSheet));

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_fakeFrame = namedFrame("fakeFrame", this);
    dialogLayout->addWidget(m_fakeFrame);
    auto *fakeLayout = new QVBoxLayout(m_fakeFrame);
    fakeLayout->setContentsMargins(0, 0, 0, 0);
    fakeLayout->setSpacing(0);

    QFrame *frame = namedFrame("frame", m_fakeFrame);
    frame->setFixedWidth(388);
    // The rows fit below this limit: 32 for the top bar, 400 to 450 for the scroll frame, 50 for
    // the buttons and 2 of margins make 484 to 534.
    frame->setMaximumHeight(550);
    fakeLayout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    // A frameless window has no title bar to drag, so this strip moves the dialog instead.
    auto *topbar = new MovableWidgetHelper(frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setFixedHeight(32);
    topbar->connectMoveSignalWith(this);
    frameLayout->addWidget(topbar);

    QFrame *contentFrame = namedFrame("contentFrame", frame);
    frameLayout->addWidget(contentFrame);
    auto *contentLayout = new QVBoxLayout(contentFrame);
    contentLayout->setContentsMargins(0, 1, 1, 1);
    contentLayout->setSpacing(0);

    QFrame *scrollFrame = namedFrame("scrollFrame", contentFrame);
    scrollFrame->setMinimumHeight(400);
    scrollFrame->setMaximumHeight(450);
    scrollFrame->setMaximumWidth(388);
    contentLayout->addWidget(scrollFrame);
    auto *scrollFrameLayout = new QVBoxLayout(scrollFrame);
    scrollFrameLayout->setContentsMargins(14, 14, 14, 14);

    auto *scrollArea = new QScrollArea(scrollFrame);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setMaximumWidth(364);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The contents follow the width of the viewport, so that wrapped labels get taller instead of
    // being cut off at the side.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollFrameLayout->addWidget(scrollArea);

    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *scrollContentFrame = namedFrame("scrollContentFrame", contents);
    contentsLayout->addWidget(scrollContentFrame);
    auto *scrollContentLayout = new QVBoxLayout(scrollContentFrame);
    scrollContentLayout->setContentsMargins(0, 0, 0, 0);
    scrollContentLayout->setSpacing(14);
    scrollContentLayout->setAlignment(Qt::AlignTop);
    // The scroll area takes ownership here, which is why contents was made without a parent. Qt
    // wants its layout in place before this call.
    scrollArea->setWidget(contents);

    QFrame *textFrame = namedFrame("textFrame", scrollContentFrame);
    auto *textLayout = new QVBoxLayout(textFrame);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(14);
    m_titleLbl = namedLabel("titleLbl", textFrame);
    m_titleLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLayout->addWidget(m_titleLbl);
    m_messageLbl = namedLabel("messageLbl", textFrame);
    m_messageLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLayout->addWidget(m_messageLbl);
    scrollContentLayout->addWidget(textFrame);

    QFrame *line = namedFrame("lineframe", scrollContentFrame);
    line->setFixedHeight(1);
    scrollContentLayout->addWidget(line);

    m_descriptionFrame = namedFrame("descriptionFrame", scrollContentFrame);
    // The frame's 388 less two margins of 14 leaves at most 360, so a text 330 wide has room for
    // the 5 pixel scroll bar beside it.
    m_descriptionFrame->setFixedWidth(330);
    auto *descriptionLayout = new QVBoxLayout(m_descriptionFrame);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    m_descriptionLbl = namedLabel("descriptionLbl", m_descriptionFrame);
    m_descriptionLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Set explicitly instead of being guessed from the text. Line breaks therefore have to come as
    // markup, since a bare newline counts as a space.
    m_descriptionLbl->setTextFormat(Qt::RichText);
    // The notes are the server's text: their links reach the browser only as https.
    m_descriptionLbl->setOpenExternalLinks(false);
    m_descriptionLbl->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it does not open external links itself.
    connect(m_descriptionLbl, &QLabel::linkActivated, this,
        [](const QString &link) { UrlOpener::openHttpsLink(link); });
    descriptionLayout->addWidget(m_descriptionLbl);
    scrollContentLayout->addWidget(m_descriptionFrame);

    QFrame *buttonFrame = namedFrame("buttonFrame", contentFrame);
    buttonFrame->setFixedHeight(50);
    m_buttonLayout = new QHBoxLayout(buttonFrame);
    m_buttonLayout->setContentsMargins(8, 8, 8, 8);
    m_buttonLayout->setSpacing(8);
    contentLayout->addWidget(buttonFrame);
}

// Stores the text and emits the signal, but does not touch the label. makeContent copies it once,
// so a title set after the first show does not appear; the same goes for message and description.
void UpgradeAlertDialog::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void UpgradeAlertDialog::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void UpgradeAlertDialog::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    Q_EMIT descriptionChanged();
}

// A null action is ignored, so it gets no button.
void UpgradeAlertDialog::addAction(UpgradeAlertAction *action)
{
    if (action)
        m_actions.append(action);
}

void UpgradeAlertDialog::open()
{
    // Application-modal like show(); QDialog::open would make it window-modal.
    show();
}

void UpgradeAlertDialog::show()
{
    // Runs before the window appears, so that it comes up with its texts, buttons and final size.
    makeContent();
    raise();
    QDialog::show();
}

int UpgradeAlertDialog::exec()
{
    makeContent();
    raise();
    return QDialog::exec();
}

void UpgradeAlertDialog::makeContent()
{
    // A second run would add the buttons to the row again.
    if (m_contentMade)
        return;
    m_contentMade = true;

    const auto applyText = [](QLabel *label, const QString &text) {
        // An empty text hides its label, so the layout leaves no gap for it.
        label->setVisible(!text.isEmpty());
        label->setText(text);
        label->adjustSize();
    };
    applyText(m_titleLbl, m_title);
    applyText(m_messageLbl, m_message);
    m_descriptionFrame->setVisible(!m_description.isEmpty());
    m_descriptionLbl->setText(m_description);
    // The width comes first because the height of wrapped text depends on it. Sizes are then
    // adjusted from the inside out: label, frame, outer frame, window.
    m_descriptionLbl->setFixedWidth(m_descriptionFrame->width());
    m_descriptionLbl->adjustSize();
    m_descriptionFrame->adjustSize();
    m_fakeFrame->adjustSize();
    adjustSize();

    // Dead entries go before buttons are made: makeButton uses the action without a test, and its
    // index must still match the list when the click comes.
    m_actions.removeIf([](const QPointer<UpgradeAlertAction> &action) { return action.isNull(); });
    if (m_actions.isEmpty()) {
        QOV_LOG_WARN << "No button has been added to dialog!";
        // A modal dialog that swallows Escape would otherwise never close.
        auto *ok = new UpgradeAlertAction;
        ok->setTitle(tr("确定"));
        ok->setStyle(CommonAlertAction::Primary);
        addAction(ok);
    }
    // A single button is centred between two stretches.
    if (m_actions.size() == 1) {
        m_buttonLayout->addStretch();
        m_buttonLayout->addWidget(makeButton(m_actions.first(), 0));
        m_buttonLayout->addStretch();
        return;
    }
    for (int i = 0; i < m_actions.size(); ++i) {
        m_buttonLayout->addWidget(makeButton(m_actions.at(i), i));
        // No stretch after the last button: two actions give button, stretch, button, which puts
        // them at the two ends of the row.
        if (i != m_actions.size() - 1)
            m_buttonLayout->addStretch();
    }
}

// The click handler keeps the index and not the action's pointer, because the action may be gone
// by the time of the click. Every style other than Secondary is drawn as Primary.
CommonButton *UpgradeAlertDialog::makeButton(UpgradeAlertAction *action, int index)
{
    auto *button = new CommonButton(this);
    button->setObjectName(QStringLiteral("actionButton%1").arg(index));
    button->setStyle(action->style() == CommonAlertAction::Secondary ? CommonButton::Secondary
                                                                     : CommonButton::Primary);
    button->setTitle(action->title());
    button->setHintSize(QSize(116, 34));
    connect(button, &CommonButton::clicked, this, [this, index]() { onActionClicked(index); });
    return button;
}

void UpgradeAlertDialog::onActionClicked(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    // Receivers of the click may delete this dialog. The QPointer turns null then, and the method
    // has to leave without touching a member.
    QPointer<UpgradeAlertDialog> self(this);
    if (UpgradeAlertAction *action = m_actions.at(index))
        action->emitClickAction();
    if (!self)
        return;
    // accept ends a running exec with the accepted result. The deletion may be requested more than
    // once here, which does no harm, as Qt carries out repeated deleteLater calls once.
    accept();
    close();
    deleteLater();
}
