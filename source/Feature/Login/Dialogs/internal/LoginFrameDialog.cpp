#include "Feature/Login/Dialogs/internal/LoginFrameDialog.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPoint>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/AppInfo/AppInfo.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"

namespace {

constexpr int kShakeMs = 1000;
constexpr int kShakeAmplitude = 10;

const char kFrameStyleSheet[] = R"(
#fakeFrame { border: none; background: transparent; }
#frame { background: #202226; border: 1px solid #343740; border-radius: 10px; }
#topbar { background: transparent; }
#headFrame { border: none; background: transparent; }
#headImgLbl { border-image: url(://res/Feature/Login/login_head_icon.png); }
#headTitleLbl { color: #FFFFFF; font-weight: bold; font-size: 15px; background: transparent; }
)";

} // namespace

QFrame *LoginForm::namedFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

LoginFrameDialog::LoginFrameDialog(QWidget *parent)
    : NavigatorDialog(parent)
{ }

QVBoxLayout *LoginFrameDialog::buildFrame(const Frame &spec)
{
    using namespace LoginForm;
    setObjectName(QLatin1String(spec.objectName));
    setFixedSize(440, 600);
    setStyleSheet(QLatin1String(kFrameStyleSheet) + QLatin1String(spec.styleSheet));

    auto *dialogLayout = tightLayout<QVBoxLayout>(this);
    m_fakeFrame = namedFrame("fakeFrame", this);
    dialogLayout->addWidget(m_fakeFrame);
    auto *fakeLayout = tightLayout<QVBoxLayout>(m_fakeFrame);
    QFrame *frame = namedFrame("frame", m_fakeFrame);
    fakeLayout->addWidget(frame);
    auto *column = tightLayout<QVBoxLayout>(frame);

    auto *topbar = new MovableWidgetHelper(frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setFixedHeight(32);
    topbar->connectMoveSignalWith(this);
    auto *topbarLayout = tightLayout<QHBoxLayout>(topbar);
    m_macButtons = new MacOSWindowControlButtons(topbar);
    m_macButtons->setObjectName(QStringLiteral("macBtnsWidget"));
    m_winButtons = new WindowsWindowControlButtons(topbar);
    m_winButtons->setObjectName(QStringLiteral("winBtnsWidget"));
    topbarLayout->addWidget(m_macButtons);
    topbarLayout->addStretch();
    topbarLayout->addWidget(m_winButtons);
    column->addWidget(topbar);

    QFrame *head = namedFrame("headFrame", frame);
    auto *headLayout = tightLayout<QVBoxLayout>(head, spec.headMargins, 16);
    auto *image = new QLabel(head);
    image->setObjectName(QStringLiteral("headImgLbl"));
    image->setFixedSize(44, 44);
    auto *title = new QLabel(spec.headTitle, head);
    title->setObjectName(QStringLiteral("headTitleLbl"));
    title->setAlignment(Qt::AlignCenter);
    headLayout->addWidget(image, 0, Qt::AlignHCenter);
    headLayout->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(head);

    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(spec.windowTitle);
    if (AppInfo *info = AppInfo::instance())
        setWindowIcon(QIcon(info->appIcon()));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::FramelessWindowHint);

    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });

    MovableWidgetHelper::fakeNativeFrame(this, m_fakeFrame);
    m_macButtons->setForceLegacyMode(true);
    m_macButtons->setButtons(BaseWindowControlButtons::CloseButton);
    m_winButtons->setLegacyMode(true);
    if (spec.flatCloseOnly)
        m_winButtons->setButtons(BaseWindowControlButtons::CloseButton);
    connect(m_macButtons, &BaseWindowControlButtons::closeClicked, this,
        &LoginFrameDialog::closeClicked);
    // Off macOS the flat set is the one shown: its close must ask to exit as well, or the
    // program would run on without any window.
    connect(m_winButtons, &BaseWindowControlButtons::closeClicked, this,
        &LoginFrameDialog::closeClicked);
    return column;
}

bool LoginFrameDialog::isAgreedElseShake()
{
    if (m_agreeWidget->checked())
        return true;
    // Parented so that a window closed mid-shake takes its animation along.
    auto *shake = new QPropertyAnimation(this, "offsetX", this);
    shake->setDuration(kShakeMs);
    shake->setStartValue(0);
    shake->setEndValue(0);
    shake->setKeyValueAt(0.2, kShakeAmplitude);
    shake->setKeyValueAt(0.4, -kShakeAmplitude);
    shake->setKeyValueAt(0.6, kShakeAmplitude);
    shake->setKeyValueAt(0.8, -kShakeAmplitude);
    shake->setKeyValueAt(1.0, 0);
    shake->setLoopCount(1);
    shake->setEasingCurve(QEasingCurve::OutElastic);
    shake->start(QAbstractAnimation::DeleteWhenStopped);
    return false;
}

void LoginFrameDialog::setOffsetX(int x)
{
    if (x == m_offsetX)
        return;
    m_offsetX = x;
    // One rest position per kind of window for the whole run: later windows of a kind lay the
    // agreement out at the same place.
    static QHash<const QMetaObject *, QPoint> s_bases;
    auto base = s_bases.constFind(metaObject());
    if (base == s_bases.constEnd())
        base = s_bases.insert(metaObject(), m_agreeWidget->pos());
    m_agreeWidget->move(base->x() + x, base->y());
    Q_EMIT offsetXChanged();
}
