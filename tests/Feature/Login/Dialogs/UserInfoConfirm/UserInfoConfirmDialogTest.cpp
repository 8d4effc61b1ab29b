/*
 * Works the profile dialog as a user would, by typing, picking a region and choosing a picture,
 * and compares what reaches the test server. A confirmation runs in a fixed order: the input is
 * checked, a chosen avatar is uploaded, the fields that differ from the stored profile are posted,
 * and the profile is read back. editSuccess comes only after that last read, so waiting for it
 * means the requests are complete and can be counted. Most tests create the dialog directly with
 * makeDialog(); the avatar test goes through the controller to cover closing as well.
 */
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Base/UIKit/ComboBox/WrappedComboBox.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/LineEdit/WrappedLineEdit.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/ProfileFixture.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmController.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/UserProfile/UserAvatarWidget.h"
#include "Platform/LaunchServices/UserTemporaryFolder.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TestFiles.h"

namespace {

// Means "leave the region alone". It must not reach setCurrentIndex(), where -1 clears the
// selection of a combo box.
constexpr int kKeep = -1;

// Text that does not parse gives an empty object, and the table below reads an empty object as "no
// post". Rows that expect a post therefore need valid JSON.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

class UserInfoConfirmDialogTest : public ProfileFixture
{
protected:
    void TearDown() override
    {
        // The answerer is shared by the whole program and the tests' lambdas refer to their local
        // variables, so it must not outlive the test.
        FileDialogs::setAnswerer({});
        ProfileFixture::TearDown();
    }

    // Looked up on each call because several tests create a new dialog per case. m_dialog has to
    // be set before any of these helpers is used.
    QLineEdit *nameEdit() const
    {
        return m_dialog->findChild<WrappedLineEdit *>("nameLineEdit")->lineEdit();
    }
    QLineEdit *emailEdit() const
    {
        return m_dialog->findChild<WrappedLineEdit *>("emailLineEdit")->lineEdit();
    }
    LoginCommonButton *continueButton() const
    {
        return m_dialog->findChild<LoginCommonButton *>("continueBtn");
    }
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Real key events rather than setText(), so the dialog sees the signals of user input.
        // Empty text just clears the field.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Types what is not null, picks the region at pick unless kKeep.
    void edit(const QString &nickname, const QString &email, int pick)
    {
        // Null and empty differ here: {} leaves the field untouched, while "" would clear it.
        if (!nickname.isNull())
            retype(nameEdit(), nickname);
        if (!email.isNull())
            retype(emailEdit(), email);
        if (pick != kKeep)
            m_dialog->findChild<WrappedComboBox *>("regionCombo")->setCurrentIndex(pick);
    }
    // Width and height are free, so a test can ask for a picture that still has to be squared.
    QString picture(const QString &name, const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QTemporaryDir m_files;
};

TEST_F(UserInfoConfirmDialogTest, ContinuePostsOnlyWhatDiffersFromTheStoredProfile)
{
    // A row reads as stored profile, then input, then the expected body. In "proposed region is
    // not the stored one" JP is stored and nothing is touched, yet the dialog shows the proposed
    // CN, so CN is posted. In "picked region" index 2 is US.
    const struct
    {
        const char *name;
        Profile profile;
        QString nickname; // typed unless null
        QString email;
        int pick; // region index (JP, CN, US; CN proposed)
        QJsonObject posted; // empty: no post
    } cases[] = {
        {"nothing changed", {"Mia", "mia@example.com", "CN"}, {}, {}, kKeep, {}},
        {"proposed region is not the stored one", {"Mia", "mia@example.com", "JP"}, {}, {}, kKeep,
            json(R"({"region":"CN"})")},
        {"picked region", {"Mia", "mia@example.com", "CN"}, {}, {}, 2, json(R"({"region":"US"})")},
        {"nickname trimmed", {"Mia", "mia@example.com", "CN"}, "  Lena ", {}, kKeep,
            json(R"({"nickname":"Lena"})")},
        {"same nickname typed", {"Mia", "mia@example.com", "CN"}, "Mia", {}, kKeep, {}},
        {"nickname case counts", {"Mia", "mia@example.com", "CN"}, "mia", {}, kKeep,
            json(R"({"nickname":"mia"})")},
        {"no stored e-mail", {"Mia", "", "CN"}, {}, " lena@example.org ", kKeep,
            json(R"({"email":"lena@example.org"})")},
        {"no stored region", {"Mia", "mia@example.com", ""}, {}, {}, kKeep,
            json(R"({"region":"CN"})")},
        // The server took this address once; it is not checked again.
        {"stored e-mail outside the rule", {"Mia", "mia+tag@example.com", "CN"}, {}, {}, kKeep, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setProfile(c.profile);
        // Cleared per case and before the dialog exists, so the counts below belong to this case
        // alone.
        ASSERT_TRUE(m_server.clearRequests());
        makeDialog();
        // The address is asked for only when none is stored. This is also why a stored address the
        // input rule would refuse can't block the user.
        EXPECT_EQ(
            m_dialog->findChild<QFrame *>("emailFrame")->isVisible(), c.profile.email.isEmpty());
        QSignalSpy success(m_dialog.data(), &UserInfoConfirmDialog::editSuccess);
        edit(c.nickname, c.email, c.pick);
        // Unchanged data must not disable the button, or a user with nothing to correct could not
        // go on.
        ASSERT_TRUE(continueButton()->isEnabled());
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
        // Read after editSuccess, when a post would already have arrived. An empty list therefore
        // means that none was sent.
        const QList<QJsonObject> bodies = postedBodies();
        if (c.posted.isEmpty()) {
            EXPECT_TRUE(bodies.isEmpty());
        } else {
            ASSERT_EQ(bodies.size(), 1);
            EXPECT_EQ(bodies.first(), c.posted);
        }
        // The profile is read back even if nothing was posted.
        EXPECT_EQ(userInfoReads(), 1);
        // Clears the QPointer too, so the next round starts without a dialog.
        delete m_dialog.data();
    }
}

TEST_F(UserInfoConfirmDialogTest, AnEmptyNicknameOrAWrongAddressIsRefusedBeforeAnyRequest)
{
    // enabled is the state of the button after typing. A blank nickname already disables it, while
    // a wrong address is noticed only on confirming.
    const struct
    {
        const char *name;
        QString nickname;
        QString email;
        bool enabled;
        QString toast;
    } cases[] = {
        {"blank nickname", "   ", "lena@example.org", false, "请输入昵称"},
        {"no host label", "Lena", "lena@example", true, "请填写正确的邮箱"},
        {"last label too long", "Lena", "lena@example.abcdefgh", true, "请填写正确的邮箱"},
        {"plus sign", "Lena", "lena+x@example.org", true, "请填写正确的邮箱"},
    };
    // Nickname and address are empty in the store, so the typed values are the ones that count and
    // the address field is shown.
    setProfile({"", "", "CN"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_server.clearRequests());
        makeDialog();
        edit(c.nickname, c.email, kKeep);
        EXPECT_EQ(continueButton()->isEnabled(), c.enabled);
        // Return with a disabled button does nothing at all.
        QTest::keyClick(m_dialog.data(), Qt::Key_Return);
        if (!c.enabled) {
            EXPECT_FALSE(allToasts().contains(c.toast));
        }
        // Called directly to get past the disabled button: the check inside must refuse the input
        // by itself.
        m_dialog->onContinueClicked();
        // With an enabled button both Return and the direct call are refused, which makes two
        // toasts. With a disabled one Return does nothing and one toast remains.
        EXPECT_EQ(allToasts().count(c.toast), 1 + (c.enabled ? 1 : 0));
        // Covers reads as well as posts, since both use this path.
        EXPECT_TRUE(requestsFor(kUserInfoPath).isEmpty());
        delete m_dialog.data();
        // A new recorder forgets the toasts of this round; otherwise the exact count in the next
        // one would include them.
        m_toasts.reset(new ToastRecorder(m_page.get()));
    }
}

TEST_F(UserInfoConfirmDialogTest, AFieldOfAFailedPostIsNotSentAgainOnceTakenBack)
{
    setProfile({"Mia", "mia@example.com", "CN"});
    // Just the first post is refused, so the second attempt gets the normal answer.
    refuseOnce("POST", kUserInfoPath);
    makeDialog();
    QSignalSpy success(m_dialog.data(), &UserInfoConfirmDialog::editSuccess);

    edit("Lena", {}, kKeep);
    // Taken before the click, so that the wait below reacts to a new toast and not to an older
    // one.
    const qsizetype toastsBefore = allToasts().size();
    QTest::mouseClick(continueButton(), Qt::LeftButton);
    // The refusal has been handled once the client's error toast shows.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return postedBodies().size() == 1 && allToasts().size() > toastsBefore; }, 15000));
    EXPECT_EQ(success.count(), 0);
    EXPECT_TRUE(m_dialog->isVisible());

    // Back to the stored nickname, and US instead of CN. The second post must be built from the
    // stored profile and the present input: a nickname remembered from the failed post would show
    // up in it.
    edit("Mia", {}, 2);
    // Return confirms like a click, as the button is enabled.
    QTest::keyClick(m_dialog.data(), Qt::Key_Return);
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
    const QList<QJsonObject> bodies = postedBodies();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies.at(0), json(R"({"nickname":"Lena"})"));
    EXPECT_EQ(bodies.at(1), json(R"({"region":"US"})"));
}

TEST_F(UserInfoConfirmDialogTest, AFailedReadBackKeepsTheUserEditing)
{
    setProfile({"Mia", "mia@example.com", "CN"});
    // Nothing is edited, so no post is needed and the refused read is the one thing that goes
    // wrong.
    refuseOnce("GET", kUserInfoPath);
    makeDialog();
    QSignalSpy success(m_dialog.data(), &UserInfoConfirmDialog::editSuccess);
    QSignalSpy closed(m_dialog.data(), &UserInfoConfirmDialog::closeClicked);
    QTest::mouseClick(continueButton(), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil(
        [this] { return allToasts().contains(QStringLiteral("提交失败，请重试!")); }, 15000));
    EXPECT_EQ(success.count(), 0);
    // Escape never closes it.
    QTest::keyClick(m_dialog.data(), Qt::Key_Escape);
    // The pointer is tested first because a closed dialog may already be deleted.
    EXPECT_TRUE(m_dialog && m_dialog->isVisible());
    EXPECT_EQ(closed.count(), 0);

    // The refusal was used up by the first read, so the same dialog can finish without new input.
    QTest::mouseClick(continueButton(), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 15000));
}

TEST_F(UserInfoConfirmDialogTest, APictureThatDoesNotReadIsRefusedWithAWarning)
{
    setProfile({"Mia", "mia@example.com", "CN"});
    const QString text = m_files.filePath(QStringLiteral("broken.png"));
    ASSERT_TRUE(qovtest::writeFile(text, "not a picture"));
    FileDialogs::Request asked;
    // Takes the place of the system's file dialog: it notes what was asked for and returns the
    // broken file as the user's choice.
    FileDialogs::setAnswerer([&](const FileDialogs::Request &request) {
        asked = request;
        return text;
    });
    makeDialog();
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("chooseFileBtn"), Qt::LeftButton);
    EXPECT_EQ(asked.caption, "选择图片:");
    EXPECT_EQ(asked.path, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_TRUE(asked.filter.contains("*.png *.jpeg *.jpg")) << asked.filter.toStdString();
    // The box is a child of the dialog and is found right after the click, so it has to be shown
    // without blocking; otherwise the click would not return.
    auto *box = m_dialog->findChild<QMessageBox *>("imageWarningBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "警告:");
    EXPECT_EQ(box->text(), "打开图片失败,图片资源损坏");
    // The refused file must not stay behind as the avatar to upload.
    EXPECT_TRUE(m_dialog->avatarPath().isEmpty());
    box->close();
}

TEST_F(UserInfoConfirmDialogTest, AChosenAvatarIsUploadedPostedAndReadBack)
{
    // Started before anything else so that the search for the token at the end covers the whole
    // run.
    LogCapture log;
    // No field is stored, so the single post has to carry all four. The region comes from the
    // proposed CN.
    setProfile({"", "", "", true});
    const QString chosen = picture(QStringLiteral("me.png"), {120, 80});
    FileDialogs::setAnswerer([&](const FileDialogs::Request &) { return chosen; });

    UserInfoConfirmController controller;
    QSignalSpy success(&controller, &UserInfoConfirmController::userInfoConfirmSuccess);
    QSignalSpy canceled(&controller, &UserInfoConfirmController::userInfoConfirmCanceled);
    controller.check();
    // The controller created this dialog, not makeDialog(), so the members that the helpers read
    // are set by hand.
    m_dialog = controller.dialog();
    ASSERT_TRUE(m_dialog);
    m_dialogToasts = std::make_unique<ToastRecorder>(m_dialog.data());

    QTest::mouseClick(m_dialog->findChild<QPushButton *>("chooseFileBtn"), Qt::LeftButton);
    // Already filled when the click returns: the picture is squared on choosing, not on upload.
    const QString squared = m_dialog->avatarPath();
    ASSERT_FALSE(squared.isEmpty());
    EXPECT_EQ(QFileInfo(squared).absolutePath(),
        QFileInfo(UserTemporaryFolder::path()).absoluteFilePath());
    // The shorter side decides: 120x80 becomes 80x80.
    EXPECT_EQ(QImage(squared).size(), QSize(80, 80));
    EXPECT_EQ(m_dialog->findChild<UserAvatarWidget *>("userAvatarWidget")->imagePath(), squared);

    edit("Lena", "lena@example.org", kKeep);
    QTest::mouseClick(continueButton(), Qt::LeftButton);
    // Longer than the other waits because upload, post and read back run one after the other.
    ASSERT_TRUE(qovtest::waitForSignals(success, 1, 30000));
    EXPECT_TRUE(allToasts().contains(QStringLiteral("头像上传成功")));

    const QList<QJsonObject> bodies = postedBodies();
    ASSERT_EQ(bodies.size(), 1);
    // The address of the uploaded picture, not the local path. The 7 in it is the id of the
    // signed-in user.
    const QString avatar = bodies.first().value("avatar").toString();
    EXPECT_TRUE(avatar.contains("app/user/avatar/7_")) << avatar.toStdString();
    EXPECT_TRUE(avatar.endsWith(".png")) << avatar.toStdString();
    EXPECT_EQ(bodies.first().value("nickname").toString(), "Lena");
    EXPECT_EQ(bodies.first().value("email").toString(), "lena@example.org");
    EXPECT_EQ(bodies.first().value("region").toString(), "CN");
    // The stored user must show the posted values, which reach it through the read back.
    const UserDataModel *user = UserPlugin::instance()->userDataModel();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->email(), "lena@example.org");
    EXPECT_EQ(user->avatar(), avatar);

    // The login step ends by closing it: no cancel after success, and the picture goes.
    controller.dismissDialog();
    // The deletion may come later than the call, so the checks that follow wait for it. A cancel
    // sent while closing would be counted by then.
    ASSERT_TRUE(qovtest::waitUntil([this] { return !m_dialog; }));
    EXPECT_EQ(canceled.count(), 0);
    // The squared copy belongs to the dialog and must disappear with it; the user's own picture
    // lies elsewhere.
    EXPECT_FALSE(QFileInfo::exists(squared));
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(QString::fromLatin1(m_token))) << line.toStdString();
}

} // namespace
