#pragma once

#include <QList>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class LoginCommonButton;
class QCloseEvent;
class QEvent;
class QFrame;
class QKeyEvent;
class QPushButton;
class RegionItemDataModel;
class UserAvatarUploader;
class UserAvatarWidget;
class UserInfoFetcher;
class UserInfoPoster;
class WrappedComboBox;
class WrappedLineEdit;

// The profile a new or incomplete account must complete: an optional avatar, a nickname, an
// e-mail address when the account has none, and a region. Continue uploads the avatar,
// posts what changed and reads the user back; any failure leaves the user editing. Closing
// it without success reports closeClicked, once. Frameless, application-modal, deletes
// itself when closed. GUI thread only.
class UserInfoConfirmDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit UserInfoConfirmDialog(QWidget *parent = nullptr);
    ~UserInfoConfirmDialog() override;

    // The squared picture waiting for upload; empty when none was chosen.
    QString avatarPath() const { return m_avatarPath; }
    QString nickname() const { return m_nickname; }
    QString email() const { return m_email; }
    QString region() const { return m_region; }

Q_SIGNALS:
    void editSuccess();
    void closeClicked();

public Q_SLOTS:
    void onCloseClicked();
    void onFileImageClicked();
    void onNickNameTextChanged(const QString &text);
    void onEmailTextChanged(const QString &text);
    void onRegionComboDidChange(int index, const QString &currentText);
    void onContinueClicked();
    void onReturnKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void makeContent();
    void syncUserAvatar();
    void syncUserEmail();
    void syncUserName();
    void syncUserRegion();
    void updateConfirmButtonStyle();
    void onImageFileChosen(const QString &path);
    void uploadUserAvatar();
    void postUserInfo(const QString &avatarUrl);
    void refreshUserInfo();
    void onRefreshDidFinish(int code);
    // Replaces the waiting squared picture, removing the one it replaces.
    void setAvatarPath(const QString &path);

    QString m_avatarPath;
    QString m_nickname;
    QString m_email;
    QString m_region;
    UserInfoPoster *m_poster = nullptr;
    UserInfoFetcher *m_fetcher = nullptr;
    UserAvatarUploader *m_uploader = nullptr;
    // Owned by RegionPlugin.
    QList<RegionItemDataModel *> *m_regionList = nullptr;
    bool m_editSucceeded = false;
    bool m_closeReported = false;

    QFrame *m_rootFrame = nullptr;
    UserAvatarWidget *m_avatarWidget = nullptr;
    QPushButton *m_chooseFileBtn = nullptr;
    WrappedLineEdit *m_nameLineEdit = nullptr;
    QFrame *m_emailFrame = nullptr;
    WrappedLineEdit *m_emailLineEdit = nullptr;
    WrappedComboBox *m_regionCombo = nullptr;
    LoginCommonButton *m_continueBtn = nullptr;
};
