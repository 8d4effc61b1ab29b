/*
 * Builds a frameless, fixed-width wait dialog in code and delays its final layout until it is
 * first shown. The constructor creates the widget tree, then wires the cursor, dragging and cancel
 * button to it and starts the looping animation. The icon row and title stay hidden until open(),
 * show() or exec() calls makeContent(), which copies the stored title into the label and settles
 * the size once. Cancelling emits a signal before the dialog closes itself, so the listener acts
 * while the dialog still exists.
 */
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

constexpr int kFrameCount = 60;
constexpr int kIconSide = 46;
// The icon plus the 14 pixel top margin that setUpForm() gives the icon layout: 46 + 14 = 60.
// Change the two together, or the icon no longer fits its row.
constexpr int kIconFrameHeight = kIconSide + 14;

const char kStyleSheet[] = R"(
#frame { border: 1px solid #343740; background: #292C32; border-radius: 8px; }
#topbar { background: #343740; border-top-left-radius: 8px; border-top-right-radius: 8px; }
#iconView { image: url(://res/Base/UIKit/Common/ActivityIndicator/load_00001.png); }
#titleLbl { color: white; font-size: 13px; }
)";

const char kProgressStyle[] = "border-radius: 4px;border: 1px solid #343740;background: #1A1B1F;";

// The object name is what the "#..." selectors of kStyleSheet match, so renaming a widget here
// silently drops its style.
template <typename T>
T *named(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Constructing the layout with the widget installs it there, which is why callers may ignore the
// result and use widget->layout() later.
QVBoxLayout *vbox(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ExportAudioSynthesisDialog::ExportAudioSynthesisDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Must come first: the code below uses m_fakeFrame, m_cancelBtn and m_progressView, which are
    // null until the form is built.
    setUpForm();
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    if (AppInfo *info = AppInfo::instance())
        setWindowIcon(QIcon(info->appIcon()));
    // Closing also deletes the dialog, so a pointer kept elsewhere has to be dropped on close or
    // on destroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this))
        helper->extendsContentIntoTitleBar(true);
    setRouterToastEnabled(false);
    // The cursor is made anew when the device pixel ratio changes, for instance when the window
    // moves to a screen with another scale.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });
    MovableWidgetHelper::fakeNativeFrame(this, m_fakeFrame);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ExportAudioSynthesisDialog::onCancelClicked);
    setUpFrameAnimate();
}

ExportAudioSynthesisDialog::~ExportAudioSynthesisDialog() = default;

void ExportAudioSynthesisDialog::setUpForm()
{
    setObjectName(QStringLiteral("ExportAudioSynthesisDialog"));
    setStyleSheet(QLatin1String(kStyleSheet));
    setFixedWidth(300);

    vbox(this);
    m_fakeFrame = named<QFrame>("fakeFrame", this);
    layout()->addWidget(m_fakeFrame);
    vbox(m_fakeFrame);
    m_frame = named<QFrame>("frame", m_fakeFrame);
    m_fakeFrame->layout()->addWidget(m_frame);
    QVBoxLayout *frameLayout = vbox(m_frame);

    auto *topbar = named<MovableWidgetHelper>("topbar", m_frame);
    topbar->setFixedHeight(32);
    // With no native title bar, this strip is what the user drags to move the dialog.
    topbar->connectMoveSignalWith(this);
    frameLayout->addWidget(topbar);

    m_iconFrame = named<QFrame>("iconFrame", m_frame);
    auto *iconLayout = new QHBoxLayout(m_iconFrame);
    iconLayout->setContentsMargins(0, 14, 0, 0);
    m_iconView = named<CommonActivityIndicator>("iconView", m_iconFrame);
    iconLayout->addWidget(m_iconView, 0, Qt::AlignHCenter | Qt::AlignBottom);
    // Hidden, like the title label below, until makeContent() shows it and fixes its size.
    m_iconFrame->hide();
    frameLayout->addWidget(m_iconFrame);

    m_textFrame = named<QFrame>("textFrame", m_frame);
    auto *textLayout = new QVBoxLayout(m_textFrame);
    textLayout->setContentsMargins(16, 12, 16, 12);
    m_titleLbl = named<QLabel>("titleLbl", m_textFrame);
    m_titleLbl->setAlignment(Qt::AlignCenter);
    m_titleLbl->setWordWrap(true);
    m_titleLbl->hide();
    textLayout->addWidget(m_titleLbl);
    frameLayout->addWidget(m_textFrame);

    auto *buttonFrame = named<QFrame>("buttonframe", m_frame);
    buttonFrame->setFixedHeight(50);
    auto *buttonLayout = new QHBoxLayout(buttonFrame);
    buttonLayout->setContentsMargins(16, 8, 16, 8);
    buttonLayout->setSpacing(12);
    m_cancelBtn = named<CommonButton>("cancelBtn", buttonFrame);
    m_cancelBtn->setTitle(tr("取消"));
    m_cancelBtn->setStyle(CommonButton::Secondary);
    m_progressView = named<FrameAnimateWidget>("progressView", buttonFrame);
    m_progressView->setFixedSize(34, 34);
    buttonLayout->addWidget(m_cancelBtn);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(m_progressView);
    frameLayout->addWidget(buttonFrame);
}

// The file numbers have five digits, so the padding depends on the index: 9 gives load_00009.png,
// 10 gives load_00010.png, and the last is load_00059.png. The two patterns cover one and two
// digits only; a kFrameCount above 100 would need a third.
QStringList ExportAudioSynthesisDialog::loadingFrames()
{
    QStringList frames;
    frames.reserve(kFrameCount);
    for (int i = 0; i < kFrameCount; ++i) {
        const QString pattern = i <= 9
            ? QStringLiteral("://res/Feature/Export/Audio/Loading/load_0000%1.png")
            : QStringLiteral("://res/Feature/Export/Audio/Loading/load_000%1.png");
        frames.append(pattern.arg(i));
    }
    return frames;
}

// The style, the animated property and the frames are all set before the animation starts.
void ExportAudioSynthesisDialog::setUpFrameAnimate()
{
    m_progressView->setAssociateStyleSheet(QLatin1String(kProgressStyle));
    m_progressView->setAnimateKey(QStringLiteral("border-image"));
    m_progressView->setFrameSequence(loadingFrames());
    m_progressView->setAlignment(Qt::AlignCenter);
    m_progressView->startAnimating();
}

// Stores the text without touching the label; makeContent() reads it later, so the title has to be
// set before the dialog is shown.
void ExportAudioSynthesisDialog::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

// Runs its body once, however often the dialog is shown. An empty title keeps the label hidden, so
// it takes up no room.
void ExportAudioSynthesisDialog::makeContent()
{
    if (m_contentMade)
        return;
    m_contentMade = true;
    m_iconFrame->show();
    m_iconView->setFixedSize(kIconSide, kIconSide);
    m_iconFrame->setFixedHeight(kIconFrameHeight);
    m_titleLbl->setText(m_title);
    m_titleLbl->setVisible(!m_title.isEmpty());
    // The dialog itself is resized last, once its contents have their final texts, visibility and
    // sizes.
    m_titleLbl->adjustSize();
    m_textFrame->adjustSize();
    m_fakeFrame->adjustSize();
    m_frame->adjustSize();
    adjustSize();
}

void ExportAudioSynthesisDialog::open()
{
    makeContent();
    raise();
    NavigatorDialog::open();
}

// QWidget::show() is not virtual, so a call through a QWidget or QDialog pointer does not come
// here and skips makeContent(). Call it on the concrete type.
void ExportAudioSynthesisDialog::show()
{
    makeContent();
    raise();
    NavigatorDialog::show();
}

int ExportAudioSynthesisDialog::exec()
{
    makeContent();
    raise();
    return NavigatorDialog::exec();
}

// The listener may already close the dialog during the signal. The object stays valid for the two
// calls that follow, because delete-on-close is deferred to the event loop.
void ExportAudioSynthesisDialog::onCancelClicked()
{
    Q_EMIT cancelClicked();
    reject();
    close();
}
