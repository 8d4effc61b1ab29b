// The consent line: its tick and signals, and the two links per interface language.
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

using Language = InterfaceLanguageNS::InterfaceLanguage;

const char *const kConfiguration = R"({"about_us": {"version": 1, "text": [
    {"language": "en", "agreement": {"user": "https://en.qov.invalid/user",
                                     "privacy": "https://en.qov.invalid/privacy"}},
    {"language": "ch", "agreement": {"user": "https://www.qov.invalid/user",
                                     "privacy": "https://www.qov.invalid/privacy?v=2"}},
    {"language": "jp", "agreement": {"user": "https://jp.qov.invalid/user",
                                     "privacy": "file:///etc/passwd"}}]}})";

class LoginAgreementWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes(); // the models are read by type name
        m_savedLanguage = SettingsPlugin::instance()->general()->interfaceLanguage();
        m_savedChannel = AppInfo::instance()->channel();
        AppInfo::instance()->setChannel("general");
        ClientSetUpPlugin::instance()->setDataModel(
            ClientSetUpDataModel::fromJsonString(QString::fromUtf8(kConfiguration)));
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        UrlOpener::setUrlHandler({});
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
        SettingsPlugin::instance()->general()->setInterfaceLanguage(m_savedLanguage);
        AppInfo::instance()->setChannel(m_savedChannel);
    }

    // What the label does with a link the user activates.
    static void activate(LoginAgreementWidget &widget, const QString &link)
    {
        emit widget.findChild<QLabel *>("agreeLbl")->linkActivated(link);
    }

    QStringList m_opened;
    Language m_savedLanguage = Language::Chinese;
    QString m_savedChannel;
};

TEST_F(LoginAgreementWidgetTest, StartsUntickedAndReportsEveryChange)
{
    LoginAgreementWidget widget;
    auto *box = widget.findChild<QCheckBox *>("agreeChb");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(widget.checked());
    EXPECT_FALSE(box->isChecked());

    QStringList order;
    QObject::connect(&widget, &LoginAgreementWidget::agreeStateChanged,
        [&](bool checked) { order << QStringLiteral("agree=%1").arg(checked); });
    QObject::connect(
        &widget, &LoginAgreementWidget::checkedChanged, [&] { order << "checkedChanged"; });

    box->click();
    EXPECT_TRUE(widget.checked());
    box->click();
    EXPECT_FALSE(widget.checked());
    widget.setChecked(true);
    EXPECT_TRUE(box->isChecked());
    // Nothing changes in the box: only the property's own signal.
    widget.setChecked(true);
    EXPECT_EQ(
        order, QStringList({"agree=1", "agree=0", "agree=1", "checkedChanged", "checkedChanged"}));
}

TEST_F(LoginAgreementWidgetTest, SentenceCarriesBothLinks)
{
    LoginAgreementWidget widget;
    const QString text = widget.findChild<QLabel *>("agreeLbl")->text();
    EXPECT_TRUE(text.contains("我已阅读并同意"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("href=\"%1\"").arg(LoginAgreementWidget::userAgreementLink())));
    EXPECT_TRUE(text.contains(
        QStringLiteral("href=\"%1\"").arg(LoginAgreementWidget::privacyPolicyLink())));
    EXPECT_TRUE(text.contains("《用户协议》"));
    EXPECT_TRUE(text.contains("《隐私政策》"));
    EXPECT_TRUE(LoginAgreementWidget::userAgreementLink().startsWith("link-user-agreement://"));
    EXPECT_TRUE(LoginAgreementWidget::privacyPolicyLink().startsWith("link-privacy-policy://"));
}

TEST_F(LoginAgreementWidgetTest, SentenceIsOneTextWithTheLinksInside)
{
    const TaggingTranslator translator;
    LoginAgreementWidget widget;
    const QString text = widget.findChild<QLabel *>("agreeLbl")->text();
    EXPECT_TRUE(text.startsWith("<p>LoginAgreementWidget|我已阅读并同意<a ")) << text.toStdString();
    EXPECT_TRUE(text.contains("</a>和<a ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("</a></p>")) << text.toStdString();
    EXPECT_TRUE(text.contains("LoginAgreementWidget|《用户协议》"));
    EXPECT_TRUE(text.contains("LoginAgreementWidget|《隐私政策》"));
}

TEST_F(LoginAgreementWidgetTest, LinksOpenThePagesOfTheInterfaceLanguage)
{
    const struct
    {
        Language language;
        QStringList opened;
    } cases[] = {
        {Language::Chinese,
            {"https://www.qov.invalid/user?cl=general",
                "https://www.qov.invalid/privacy?v=2&cl=general"}},
        {Language::English,
            {"https://en.qov.invalid/user?cl=general",
                "https://en.qov.invalid/privacy?cl=general"}},
        // A page that is no web page is not handed to the desktop.
        {Language::Japanese, {"https://jp.qov.invalid/user?cl=general"}},
    };
    for (const auto &c : cases) {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(c.language);
        LoginAgreementWidget widget;
        m_opened.clear();
        activate(widget, LoginAgreementWidget::userAgreementLink());
        activate(widget, LoginAgreementWidget::privacyPolicyLink());
        EXPECT_EQ(m_opened, c.opened) << int(c.language);
    }
}

TEST_F(LoginAgreementWidgetTest, OtherLinksAndMissingPagesOpenNothing)
{
    LoginAgreementWidget widget;
    const QString otherHost
        = QString(LoginAgreementWidget::userAgreementLink()).replace("://", "://elsewhere.");
    activate(widget, otherHost);
    activate(widget, LoginAgreementWidget::userAgreementLink().toUpper());
    activate(widget, "https://www.qov.invalid/user");
    EXPECT_TRUE(m_opened.isEmpty());

    // No configuration, and a configuration without a page for the language.
    ClientSetUpPlugin::instance()->setDataModel(nullptr);
    activate(widget, LoginAgreementWidget::userAgreementLink());
    ClientSetUpPlugin::instance()->setDataModel(ClientSetUpDataModel::fromJsonString(
        R"({"about_us": {"version": 1, "text": [{"language": "jp", "agreement": {}}]}})"));
    SettingsPlugin::instance()->general()->setInterfaceLanguage(Language::English);
    activate(widget, LoginAgreementWidget::userAgreementLink());
    activate(widget, LoginAgreementWidget::privacyPolicyLink());
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace
