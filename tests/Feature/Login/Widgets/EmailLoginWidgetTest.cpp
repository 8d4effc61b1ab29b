// The e-mail form: its fields and signals, the sign-up row, and the two links.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Feature/Login/Widgets/Email/EmailLoginWidget.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

class EmailLoginWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes(); // the models are read by type name
        m_savedChannel = AppInfo::instance()->channel();
        AppInfo::instance()->setChannel("general");
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        UrlOpener::setUrlHandler({});
        LoginPlugin::instance()->setInfoDataModel(nullptr);
        AppInfo::instance()->setChannel(m_savedChannel);
    }

    QLineEdit *field(const char *name) { return m_widget.findChild<QLineEdit *>(name); }
    QPushButton *button(const char *name) { return m_widget.findChild<QPushButton *>(name); }

    EmailLoginWidget m_widget;
    QStringList m_opened;
    QString m_savedChannel;
};

TEST_F(EmailLoginWidgetTest, FieldsAndTheirLimits)
{
    QLineEdit *address = field("addressLineEdit");
    QLineEdit *password = field("passwordLineEdit");
    ASSERT_NE(address, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(address->placeholderText(), "邮箱");
    EXPECT_EQ(password->placeholderText(), "密码");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    QSignalSpy passwordChanged(&m_widget, &EmailLoginWidget::passwordChanged);
    QTest::keyClicks(password, "abcdefghijklmnopqrstu");
    EXPECT_EQ(m_widget.password(), "abcdefghijklmnopqrst");
    EXPECT_EQ(passwordChanged.count(), 20);

    const QString longAddress = QString(300, QLatin1Char('a')) + "@qov.invalid ";
    QTest::keyClicks(address, longAddress);
    EXPECT_EQ(m_widget.address(), longAddress); // not trimmed here
}

TEST_F(EmailLoginWidgetTest, SettersFillTheFieldsAndReportOnlyChanges)
{
    QSignalSpy addressChanged(&m_widget, &EmailLoginWidget::addressChanged);
    QSignalSpy passwordChanged(&m_widget, &EmailLoginWidget::passwordChanged);
    m_widget.setAddress("demo@qov.invalid");
    m_widget.setAddress("demo@qov.invalid");
    EXPECT_EQ(field("addressLineEdit")->text(), "demo@qov.invalid");
    EXPECT_EQ(addressChanged.count(), 1);

    // The field's limit holds for what the program sets as well.
    m_widget.setPassword(QString(25, QLatin1Char('p')));
    EXPECT_EQ(m_widget.password(), QString(20, QLatin1Char('p')));
    EXPECT_EQ(field("passwordLineEdit")->text(), m_widget.password());
    EXPECT_EQ(passwordChanged.count(), 1);
}

TEST_F(EmailLoginWidgetTest, ContinueReportsEvenWithEmptyFields)
{
    QSignalSpy continued(&m_widget, &EmailLoginWidget::continueClicked);
    LoginCommonButton *continueButton = m_widget.continueButton();
    ASSERT_NE(continueButton, nullptr);
    EXPECT_EQ(continueButton->objectName(), "continueBtn");
    EXPECT_EQ(continueButton->text(), "继续");
    EXPECT_TRUE(continueButton->styleSheet().contains("background: #9087F6;"));
    QTest::mouseClick(continueButton, Qt::LeftButton);
    EXPECT_EQ(continued.count(), 1);
}

TEST_F(EmailLoginWidgetTest, SignUpRowFollowsTheConfiguration)
{
    m_widget.show();
    auto *row = m_widget.findChild<QWidget *>("signUpFrame");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(m_widget.shouldShowRegister());
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(m_widget.findChild<QLabel *>("signUpLbl")->text(), "还没有账号？");
    EXPECT_EQ(button("signUpBtn")->text(), "注册");

    QSignalSpy changed(&m_widget, &EmailLoginWidget::shouldShowRegisterChanged);
    m_widget.setShouldShowRegister(false);
    m_widget.setShouldShowRegister(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(row->isVisible());
    EXPECT_FALSE(button("signUpBtn")->isVisible());
    EXPECT_FALSE(m_widget.findChild<QLabel *>("signUpLbl")->isVisible());
    m_widget.setShouldShowRegister(true);
    EXPECT_TRUE(row->isVisible());
}

TEST_F(EmailLoginWidgetTest, LinksOpenTheConfiguredPages)
{
    // No configuration yet: nothing to open.
    button("forgotBtn")->click();
    button("signUpBtn")->click();
    EXPECT_TRUE(m_opened.isEmpty());

    LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonString(R"({
        "email": {"is_show": true, "password_reset_address": "https://www.qov.invalid/reset"},
        "register": {"is_show": true, "address": "https://www.qov.invalid/register?from=app"}})"));
    EXPECT_EQ(button("forgotBtn")->text(), "忘记密码？");
    button("forgotBtn")->click();
    button("signUpBtn")->click();
    EXPECT_EQ(m_opened,
        QStringList({"https://www.qov.invalid/reset?cl=general",
            "https://www.qov.invalid/register?from=app&cl=general"}));

    // Without the part of a link, that link does nothing.
    m_opened.clear();
    LoginPlugin::instance()->setInfoDataModel(LoginInfoDataModel::fromJsonString(
        R"({"email": {"is_show": true, "password_reset_address": "https://www.qov.invalid/reset"}})"));
    button("signUpBtn")->click();
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace
