/*
 * Sets up the strip's Designer form, keeps its controls clickable inside the draggable title bar,
 * and draws the account button's picture. The constructor runs initView() once, which puts the
 * menu area in place and makes the connections that drive the rest. The round avatar in m_avatar
 * is the shared state: updateUserImage() builds it, and the press and release handlers draw from
 * it without loading the file again. An export request goes to the export manager unless the
 * engine is playing.
 */
#include "Feature/Create/Assemble/Topbar/TopBarArea/RIRTopBarArea.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "Base/Core/QWidget/QWidgetHelper.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRExportAudioControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "Feature/UserProfile/UserProfileManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

#include "ui_RIRTopBarArea.h"

namespace {

// Also the value updateUserImage() compares with, so that a default picture that fails to load is
// not tried a second time.
const char *const kDefaultAvatar = ":/res/Feature/UserProfile/default_user_avatar.svg";
constexpr int kAvatarSize = 28;

} // namespace

RIRTopBarArea::RIRTopBarArea(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RIRTopBarArea)
{
    ui->setupUi(this);
    initView();
}

RIRTopBarArea::~RIRTopBarArea()
{
    // Frees only the struct of pointers. The widgets it names are children of this strip and go
    // with it in the QWidget destructor.
    delete ui;
}

RIRTopbarContainer *RIRTopBarArea::getControlWid() const
{
    return ui->controlWidget;
}

RIRUserControl *RIRTopBarArea::userControl() const
{
    return ui->userCtrl;
}

void RIRTopBarArea::initView()
{
    // The same condition guards both registrations below; on a macOS older than Big Sur the helper
    // is not asked for at all.
    const bool kitFrame = !AppInfo::isMacOSOlderThanBigSur();
    // The strip is the window's title bar: dragging or double-clicking it anywhere between
    // its controls moves or maximises the window. The controls and the menus keep their
    // clicks, a disabled one (which leaves them to its parent) as well.
    if (kitFrame) {
        if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
            QList<QWidget *> controls = ui->controlWidget->controls();
            controls << ui->userCtrl << ui->exportAudioCtrl;
            for (QWidget *control : std::as_const(controls))
                helper->setHitTestVisible(control, true);
        }
    }
    ui->macControlButtonContainer->show();

    // The form holds only a placeholder for the menus. The real menu area exists from here on,
    // which is why it is registered apart from the other controls.
    auto *menuBarArea = new MainMenuBarArea(this);
    QWidgetHelper::replaceUiWidget(ui->menuWidget, ui->horizontalLayout_14, menuBarArea);
    if (kitFrame) {
        if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this))
            helper->setHitTestVisible(menuBarArea, true);
    }

    connect(ui->exportAudioCtrl, &QPushButton::clicked, this, &RIRTopBarArea::requestAudioExport);
    // The signal reports later changes only, so the direct call below is needed for the first
    // picture. Without a user plugin that call shows the default one.
    if (UserPlugin *user = UserPlugin::instance())
        connect(
            user, &UserPlugin::userAvatarLocalPathChanged, this, &RIRTopBarArea::updateUserImage);
    updateUserImage();
    connect(ui->userCtrl, &QPushButton::pressed, this, &RIRTopBarArea::showPressedAvatar);
    connect(ui->userCtrl, &QPushButton::released, this, &RIRTopBarArea::showPlainAvatar);
    connect(ui->userCtrl, &QPushButton::clicked, this, &RIRTopBarArea::showUserInfoDialog);
}

void RIRTopBarArea::updateUserImage()
{
    QString path;
    if (UserPlugin *user = UserPlugin::instance())
        path = user->userAatarLocalFilePath();
    // An empty path, a missing file and a folder all end at the default picture.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = QString::fromLatin1(kDefaultAvatar);
    QPixmap square = QPixmapHelper::pixmapToSquare(path);
    // A file that does not read as a picture shows the default avatar as well.
    if (square.isNull() && path != QLatin1String(kDefaultAvatar))
        square = QPixmapHelper::pixmapToSquare(QString::fromLatin1(kDefaultAvatar));
    square.setDevicePixelRatio(devicePixelRatioF());
    m_avatar = QPixmapHelper::pixmapToRound(square, kAvatarSize, kAvatarSize);
    ui->userCtrl->setIcon(QIcon(m_avatar));
    ui->userCtrl->setIconSize(QSize(kAvatarSize, kAvatarSize));
}

void RIRTopBarArea::showUserInfoDialog()
{
    if (UserProfileManager *profile = UserProfileManager::instance())
        profile->openUserProfileWebLink();
    ui->userCtrl->setStyleSheet(
        QStringLiteral("#userCtrl{ border: none;background: transparent;}"));
}

void RIRTopBarArea::requestAudioExport()
{
    // Without an engine nothing can be playing, so the export goes ahead.
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (engine && engine->isPlaying()) {
        QOVRouterToast::show(
            tr("暂停播放后修改！"), QOVRouterToast::Error, 3.0, QApplication::activeWindow());
        return;
    }
    QOV_LOG_INFO << "export operator.";
    if (ExportAudioManager *exporter = ExportAudioManager::instance())
        exporter->handleExportRequest();
}

void RIRTopBarArea::showPressedAvatar()
{
    if (m_avatar.isNull())
        return;
    // size() counts device pixels, so the copy needs the same ratio to be painted in logical
    // units: at ratio 2 a pixmap of 56 pixels is drawn as 28 units.
    QPixmap pressed(m_avatar.size());
    pressed.setDevicePixelRatio(m_avatar.devicePixelRatio());
    pressed.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the icon.
        QPainter painter(&pressed);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(0, 0, m_avatar);
        painter.setPen(Qt::NoPen);
        // Alpha 128 of 255 darkens the avatar by about half; the ellipse spans the logical size,
        // matching the painter's coordinates.
        painter.setBrush(QColor(26, 27, 31, 128));
        painter.drawEllipse(QRectF(QPointF(0, 0), pressed.deviceIndependentSize()));
    }
    ui->userCtrl->setIcon(QIcon(pressed));
    ui->userCtrl->setIconSize(QSize(kAvatarSize, kAvatarSize));
}

// A button emits released before clicked, so the plain picture is back before showUserInfoDialog()
// runs.
void RIRTopBarArea::showPlainAvatar()
{
    ui->userCtrl->setIcon(QIcon(m_avatar));
    ui->userCtrl->setIconSize(QSize(kAvatarSize, kAvatarSize));
}
