#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QImage/CappedImageReader.h"
#include "Base/UIKit/ComboBox/WrappedComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/LineEdit/WrappedLineEdit.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/User/UserAvatarUploader.h"
#include "Component/Plugin/User/UserInfoFetcher.h"
#include "Component/Plugin/User/UserInfoPoster.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/internal/SquaredAvatar.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/LoginInputCheck.h"
#include "Feature/UserProfile/UserAvatarWidget.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"

namespace {

constexpr int kContentWidth = 316;
// Room between the fields and the window's edges.
constexpr int kSideMargin = 40;
constexpr int kAvatarSide = 196;
constexpr int kChooseButtonSide = 36;
constexpr int kTitleBarHeight = 32;

const char kStyle[] = R"(
#rootFrame { background: #202226; border: 1px solid #343740; border-radius: 10px; }
#topbar { background: transparent; }
#chooseFileBtn { border: none; background: transparent;
  border-image: url(://res/Feature/Login/new_user_avatar_choose_normal.svg); }
#chooseFileBtn:pressed {
  border-image: url(://res/Feature/Login/new_user_avatar_choose_pressed.svg); }
)";

template <typename T>
T *named(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The control in a borderless row of its own, so that the row can be hidden as a whole.
template <typename T>
T *inRow(const char *rowName, const char *name, QWidget *parent, QBoxLayout *into,
    QFrame **rowOut = nullptr)
{
    auto *frame = named<QFrame>(rowName, parent);
    frame->setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    T *control = named<T>(name, frame);
    layout->addWidget(control);
    into->addWidget(frame);
    if (rowOut)
        *rowOut = frame;
    return control;
}

UserDataModel *userModel()
{
    UserPlugin *user = UserPlugin::instance();
    return user ? user->userDataModel() : nullptr;
}

} // namespace

UserInfoConfirmDialog::UserInfoConfirmDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("用户信息确认"));
    setWindowIcon(QIcon(AppInfo::instance()->appIcon()));

    buildForm();
    MovableWidgetHelper::fakeNativeFrame(this, m_rootFrame);

    connect(
        m_chooseFileBtn, &QPushButton::clicked, this, &UserInfoConfirmDialog::onFileImageClicked);
    connect(m_nameLineEdit, &WrappedLineEdit::textEdited, this,
        &UserInfoConfirmDialog::onNickNameTextChanged);
    connect(m_emailLineEdit, &WrappedLineEdit::textEdited, this,
        &UserInfoConfirmDialog::onEmailTextChanged);
    connect(m_continueBtn, &QPushButton::clicked, this, &UserInfoConfirmDialog::onContinueClicked);
    connect(m_regionCombo, &WrappedComboBox::currentChanged, this,
        &UserInfoConfirmDialog::onRegionComboDidChange);
    if (UserPlugin *user = UserPlugin::instance()) {
        connect(user, &UserPlugin::userAvatarLocalPathChanged, this,
            &UserInfoConfirmDialog::syncUserAvatar);
    }
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(
            CursorFactory::QovCustomCursors::Normal, devicePixelRatioF()));
    });

    m_nameLineEdit->lineEdit()->installEventFilter(this);
    installEventFilter(this);
    makeContent();
}

UserInfoConfirmDialog::~UserInfoConfirmDialog()
{
    if (m_poster)
        m_poster->deleteLater();
    if (m_fetcher)
        m_fetcher->deleteLater();
    if (m_uploader)
        m_uploader->deleteLater();
    // The chosen picture is the user's own: it does not outlive the dialog.
    setAvatarPath(QString());
}

void UserInfoConfirmDialog::buildForm()
{
    setObjectName(QStringLiteral("UserInfoConfirmDialog"));
    setStyleSheet(QLatin1String(kStyle));
    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);

    m_rootFrame = named<QFrame>("rootFrame", this);
    dialogLayout->addWidget(m_rootFrame);
    auto *rootLayout = new QVBoxLayout(m_rootFrame);
    rootLayout->setContentsMargins(0, 0, 0, 24);
    rootLayout->setSpacing(0);

    auto *topbar = named<MovableWidgetHelper>("topbar", m_rootFrame);
    topbar->setFixedHeight(kTitleBarHeight);
    topbar->connectMoveSignalWith(this);
    auto *topLayout = new QHBoxLayout(topbar);
    topLayout->setContentsMargins(8, 0, 3, 0);
    auto *macButtons = named<MacOSWindowControlButtons>("macBtnsWidget", topbar);
    macButtons->setForceLegacyMode(true);
    macButtons->setButtons(BaseWindowControlButtons::CloseButton);
    auto *winButtons = named<WindowsWindowControlButtons>("winBtnsWidget", topbar);
    winButtons->setLegacyMode(true);
    topLayout->addWidget(macButtons);
    topLayout->addStretch(1);
    topLayout->addWidget(winButtons);
    rootLayout->addWidget(topbar);
    connect(macButtons, &BaseWindowControlButtons::closeClicked, this,
        &UserInfoConfirmDialog::onCloseClicked);

    m_rootFrame->setMinimumWidth(kContentWidth + 2 * kSideMargin);
    auto *content = named<QFrame>("contentFrame", m_rootFrame);
    content->setFixedWidth(kContentWidth);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 8, 0, 0);
    contentLayout->setSpacing(12);
    rootLayout->addWidget(content, 0, Qt::AlignHCenter);

    m_avatarWidget = named<UserAvatarWidget>("userAvatarWidget", content);
    m_avatarWidget->setFixedSize(kAvatarSide, kAvatarSide);
    auto *avatarLayout = new QVBoxLayout(m_avatarWidget);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    m_chooseFileBtn = named<QPushButton>("chooseFileBtn", m_avatarWidget);
    m_chooseFileBtn->setFixedSize(kChooseButtonSide, kChooseButtonSide);
    m_chooseFileBtn->setCursor(Qt::PointingHandCursor);
    avatarLayout->addStretch(1);
    avatarLayout->addWidget(m_chooseFileBtn, 0, Qt::AlignHCenter | Qt::AlignBottom);
    contentLayout->addWidget(m_avatarWidget, 0, Qt::AlignHCenter);

    m_nameLineEdit = inRow<WrappedLineEdit>("nameFrame", "nameLineEdit", content, contentLayout);
    m_emailLineEdit = inRow<WrappedLineEdit>(
        "emailFrame", "emailLineEdit", content, contentLayout, &m_emailFrame);
    m_regionCombo = inRow<WrappedComboBox>("regionFrame", "regionCombo", content, contentLayout);
    // Named at creation: the button's sheet selects by its name.
    m_continueBtn
        = inRow<LoginCommonButton>("continueFrame", "continueBtn", content, contentLayout);
    m_continueBtn->setFixedHeight(36);
}

void UserInfoConfirmDialog::makeContent()
{
    m_nameLineEdit->setTitle(tr("名称"));
    m_nameLineEdit->setPlaceholderText(tr("请输入名称"));
    m_emailLineEdit->setTitle(tr("邮箱"));
    m_emailLineEdit->setPlaceholderText(tr("请输入邮箱"));
    m_regionCombo->setTitle(tr("地区"));
    m_continueBtn->setStyle(CommonButton::Primary);
    m_continueBtn->setTitle(tr("继续"));

    syncUserAvatar();
    syncUserEmail();
    syncUserName();
    syncUserRegion();
    adjustSize();
    setFixedSize(sizeHint());
}

void UserInfoConfirmDialog::syncUserAvatar()
{
    // A picture the user chose and has not uploaded yet stays in view.
    if (!m_avatarPath.isEmpty()) {
        m_avatarWidget->updateImg(m_avatarPath);
        updateConfirmButtonStyle();
        return;
    }
    UserPlugin *user = UserPlugin::instance();
    const QString local = user ? user->userAatarLocalFilePath() : QString();
    QOV_LOG_DEBUG << "current local avatar path: " << local;
    m_avatarWidget->updateImg(
        !local.isEmpty() && QFileInfo::exists(local) ? local : UserAvatarWidget::kDefaultAvatar);
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::syncUserEmail()
{
    const UserDataModel *model = userModel();
    if (!model)
        return;
    m_email = model->email();
    m_emailLineEdit->setText(m_email);
    updateConfirmButtonStyle();
    m_emailFrame->setVisible(m_email.isEmpty());
}

void UserInfoConfirmDialog::syncUserName()
{
    const UserDataModel *model = userModel();
    if (!model)
        return;
    m_nickname = model->nickname();
    QOV_LOG_INFO << "nickname from the profile:" << m_nickname;
    m_nameLineEdit->setText(m_nickname);
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::syncUserRegion()
{
    RegionPlugin *regions = RegionPlugin::instance();
    m_regionList = regions ? regions->getRegionListByAppLanguage() : nullptr;
    if (!m_regionList || m_regionList->isEmpty()) {
        QOVRouterToast::show(tr("地区数据错误"), QOVRouterToast::Normal, 3.0);
        return;
    }
    QList<QString> texts;
    texts.reserve(m_regionList->size());
    for (const RegionItemDataModel *item : *m_regionList)
        texts.append(item ? item->text() : QString());
    const int index = regions->indexOfDefaultRegion();
    if (index < 0 || index >= m_regionList->size() || !m_regionList->at(index)) {
        QOVRouterToast::show(tr("默认地区数据错误"), QOVRouterToast::Normal, 3.0);
        return;
    }
    m_region = m_regionList->at(index)->region();
    m_regionCombo->setStrList(texts, index);
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::onCloseClicked()
{
    if (m_closeReported)
        return;
    m_closeReported = true;
    emit closeClicked();
}

void UserInfoConfirmDialog::onFileImageClicked()
{
    FileDialogs::open(this, FileDialogs::Mode::Open, tr("选择图片:"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("images(*.png *.jpeg *.jpg);;All files(*.*)"), this,
        [this](const QString &path) { onImageFileChosen(path); });
}

void UserInfoConfirmDialog::onImageFileChosen(const QString &path)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->bringUpTopWidget();
    if (path.isEmpty())
        return;
    if (CappedImageReader::read(path, {}).isNull()) {
        auto *box = new QMessageBox(QMessageBox::Warning, tr("警告:"),
            tr("打开图片失败,图片资源损坏"), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("imageWarningBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    const QString target = SquaredAvatar::save(
        path, UserTemporaryFolder::path(), QDateTimeHelper::timeStampInSeconds());
    if (target.isEmpty()) {
        QOV_LOG_WARN << "cpy failed." << path;
        return;
    }
    setAvatarPath(target);
    m_avatarWidget->updateImg(target);
    QOV_LOG_INFO << "image choose." << target;
}

void UserInfoConfirmDialog::setAvatarPath(const QString &path)
{
    if (!m_avatarPath.isEmpty() && m_avatarPath != path)
        QFile::remove(m_avatarPath);
    m_avatarPath = path;
}

void UserInfoConfirmDialog::onNickNameTextChanged(const QString &text)
{
    m_nickname = text.trimmed();
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::onEmailTextChanged(const QString &text)
{
    m_email = text.trimmed();
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::onRegionComboDidChange(int index, const QString &currentText)
{
    QOV_LOG_INFO << "region picked:" << index << currentText;
    if (m_regionList && index >= 0 && index < m_regionList->size() && m_regionList->at(index))
        m_region = m_regionList->at(index)->region();
    QOV_LOG_INFO << "m_region = " << m_region;
    updateConfirmButtonStyle();
}

void UserInfoConfirmDialog::updateConfirmButtonStyle()
{
    m_continueBtn->setEnabled(!m_nickname.isEmpty() && !m_region.isEmpty() && !m_email.isEmpty());
}

void UserInfoConfirmDialog::onContinueClicked()
{
    if (m_nickname.isEmpty()) {
        QOVRouterToast::show(tr("请输入昵称"), QOVRouterToast::Normal, 3.0);
        return;
    }
    // The address the account already has was accepted by the server; only a new one is
    // checked, with the same rule as the sign-in window's.
    UserPlugin *user = UserPlugin::instance();
    const UserDataModel *model = userModel();
    const bool storedEmail = user && user->hasEmail() && model && m_email == model->email();
    if (!storedEmail && !LoginInputCheck::isEmailAddress(m_email)) {
        QOVRouterToast::show(tr("请填写正确的邮箱"), QOVRouterToast::Error, 3.0);
        return;
    }
    if (!m_avatarPath.isEmpty())
        uploadUserAvatar();
    else
        postUserInfo(QString());
}

void UserInfoConfirmDialog::onReturnKeyPressed()
{
    QOV_LOG_DEBUG << "return pressed";
    if (m_continueBtn->isEnabled())
        onContinueClicked();
}

void UserInfoConfirmDialog::uploadUserAvatar()
{
    if (!m_uploader) {
        m_uploader = new UserAvatarUploader;
        connect(m_uploader, &UserAvatarUploader::uploadSuccess, this,
            &UserInfoConfirmDialog::postUserInfo);
    }
    m_uploader->upload(m_avatarPath);
}

void UserInfoConfirmDialog::postUserInfo(const QString &avatarUrl)
{
    if (!m_poster) {
        m_poster = new UserInfoPoster;
        connect(
            m_poster, &UserInfoPoster::postSuccess, this, &UserInfoConfirmDialog::refreshUserInfo);
    }
    // A post still running keeps its fields: the poster refuses this one with its busy toast.
    if (m_poster->isRequesting()) {
        m_poster->post();
        return;
    }
    UserPlugin *user = UserPlugin::instance();
    const UserDataModel *model = userModel();
    // Every field anew: a reused poster would otherwise send what an earlier, failed
    // attempt set and the user has since taken back.
    m_poster->avatar = avatarUrl;
    m_poster->nickname = model && m_nickname != model->nickname() ? m_nickname : QString();
    if (user && user->hasEmail())
        m_poster->email = model && m_email != model->email() ? m_email : QString();
    else
        m_poster->email = m_email;
    const bool regionKept = user && user->hasRegion() && model && m_region == model->region();
    m_poster->region = regionKept ? QString() : m_region;
    m_poster->post();
}

void UserInfoConfirmDialog::refreshUserInfo()
{
    if (!m_fetcher) {
        m_fetcher = new UserInfoFetcher;
        connect(m_fetcher, &UserInfoFetcher::fetchDidFinish, this,
            [this](const QOVNetworkReply &reply) { onRefreshDidFinish(int(reply.code)); });
    }
    m_fetcher->fetch();
}

void UserInfoConfirmDialog::onRefreshDidFinish(int code)
{
    if (code != QOVNetworkReply::Success) {
        QOVRouterToast::show(tr("提交失败，请重试!"), QOVRouterToast::Error, 3.0);
        return;
    }
    m_editSucceeded = true;
    emit editSuccess();
}

bool UserInfoConfirmDialog::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *nameEdit = m_nameLineEdit ? m_nameLineEdit->lineEdit() : nullptr;
    if (event->type() == QEvent::MouseButtonPress && nameEdit && watched != nameEdit
        && nameEdit->hasFocus()) {
        nameEdit->clearFocus();
    }
    return NavigatorDialog::eventFilter(watched, event);
}

void UserInfoConfirmDialog::closeEvent(QCloseEvent *event)
{
    NavigatorDialog::closeEvent(event);
    if (!m_editSucceeded)
        onCloseClicked();
}

void UserInfoConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    NavigatorDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onReturnKeyPressed();
}
