// The about dialog and its manager: the rows read from the client configuration in the
// interface language, what each link and contact does, and one dialog at a time.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"
#include "Feature/AboutQOV/AboutQOVManager.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/ToastRecorder.h"

namespace {

using Language = InterfaceLanguageNS::InterfaceLanguage;

// Three languages; the Chinese entry has contacts of every kind, in a telling order.
const char *const kConfiguration = R"({"about_us": {"version": 1, "text": [
    {"language": "en", "website": "https://en.qov.invalid/", "mail": "en@qov.invalid",
     "agreement": {"user": "https://en.qov.invalid/user", "privacy": "https://en.qov.invalid/privacy"},
     "group": [{"type": "discord", "title": "Discord", "obj": "https://discord.invalid/en"}]},
    {"language": "ch", "website": "https://www.qov.invalid/", "mail": "business@qov.invalid",
     "agreement": {"user": "https://www.qov.invalid/user", "privacy": "https://www.qov.invalid/privacy?v=2"},
     "group": [
        {"type": "QQ", "title": "官方 交流群", "obj": "123456789"},
        {"type": "discord", "title": "Discord", "obj": "https://discord.invalid/qov"},
        {"type": "text", "title": "公众号", "obj": "QOV Studio"},
        {"type": "qq", "title": "尾", "obj": ""},
        {"type": "discord", "title": "本地", "obj": "file:///etc/passwd"},
        {"type": "Discord", "title": "自定义", "obj": "qovstudio://login?token=x"}]},
    {"language": "jp", "website": "https://jp.qov.invalid/", "mail": "jp@qov.invalid",
     "agreement": {"user": "https://jp.qov.invalid/user", "privacy": "https://jp.qov.invalid/privacy"},
     "group": [{"type": "qq", "title": "グループ", "obj": "987654"},
               {"type": "text", "title": "メール", "obj": "fan@qov.invalid"}]}]}})";

// Keeps the order of the buttons, so a comparison also checks their sequence.
QStringList texts(const QList<QPushButton *> &buttons)
{
    QStringList out;
    for (const QPushButton *button : buttons)
        out << button->text();
    return out;
}

// The contact buttons in the order of midFrame's layout.
QList<QPushButton *> contactButtons(const AboutQOVDialog *dialog)
{
    QList<QPushButton *> out;
    const auto *mid = dialog->findChild<QFrame *>(QStringLiteral("midFrame"));
    const auto *layout = mid ? qobject_cast<QVBoxLayout *>(mid->layout()) : nullptr;
    // A missing frame or layout gives an empty list, which the callers' comparisons report,
    // instead of a crash.
    if (!layout)
        return out;
    // Walks the layout because findChildren follows the object tree, whose order need not be the
    // one on screen.
    for (int i = 0; i < layout->count(); ++i) {
        // Null for items that are not widgets, such as the spacer at the bottom.
        QWidget *row = layout->itemAt(i)->widget();
        if (row && row->objectName() == QLatin1String("contactFrame"))
            out << row->findChild<QPushButton *>(QStringLiteral("contactLinkBtn"));
    }
    return out;
}

// What each contact row shows in front of its button: its title label's text, empty when
// it has none.
QStringList contactTitles(const AboutQOVDialog *dialog)
{
    QStringList out;
    for (const QPushButton *button : contactButtons(dialog)) {
        // Searches only the button's own row, so a title is never taken from another contact.
        const auto *label
            = button->parentWidget()->findChild<QLabel *>(QStringLiteral("contactTitleLabel"));
        out << (label ? label->text() : QString());
        // The title reads in front of the contact and whole.
        if (label) {
            // Positions and widths mean something only after the layout has run, so the dialog
            // must have been shown before this helper is called.
            EXPECT_LT(label->geometry().right(), button->geometry().left());
            // A label narrower than its text would cut the title off.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
    }
    return out;
}

// A title as the interface words it (the label's colon is translated).
QString titled(const char *title)
{
    // Looks the pattern up in the dialog's own translation context. Without a translation
    // "Discord" becomes "Discord：", with the full-width colon.
    return AboutQOVDialog::tr("%1：").arg(QString::fromUtf8(title));
}

// Gives null when no push button has that name. The callers use the result unchecked, so the names
// must match the dialog's object names.
QPushButton *button(const AboutQOVDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The manager's dialog closed and, a turn of the event loop later, deleted.
void closeAboutDialog()
{
    AboutQOVManager::instance()->dismissDialog();
    // Deletion happens later in the event loop, hence the wait. With no dialog open the condition
    // holds at once, so a TearDown can call this in any case.
    EXPECT_TRUE(
        qovtest::waitUntil([] { return AboutQOVManager::instance()->dialog() == nullptr; }));
}

// Records the links handed to the system instead of opening them.
class OpenedUrls
{
public:
    // The handler is shared by the whole program and keeps a pointer to this object, so the object
    // must stay where it is, with one recorder at a time. Returning true reports the link as
    // opened.
    OpenedUrls()
    {
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            m_urls << url;
            return true;
        });
    }
    // Removes the handler with the object; otherwise the next link would be written through a
    // dangling pointer.
    ~OpenedUrls() { UrlOpener::setUrlHandler({}); }

    // Hands out the links and empties the record in one swap, so each call returns only what was
    // opened since the one before.
    QList<QUrl> take()
    {
        QList<QUrl> out;
        out.swap(m_urls);
        return out;
    }

private:
    QList<QUrl> m_urls;
};

// Language, channel, configuration and the manager's dialog live in singletons that outlast a
// test. The fixture saves or resets each of them, so the tests do not depend on their order.
class AboutQOVDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes(); // as start-up does; the models are read by name
        // Read before anything is changed, since makeDialog overwrites the language and the lines
        // below set the channel.
        m_savedLanguage = SettingsPlugin::instance()->general()->interfaceLanguage();
        m_savedChannel = AppInfo::instance()->channel();
        // Fixed because the channel becomes part of the links that are checked, as "cl=general".
        AppInfo::instance()->setChannel(QStringLiteral("general"));
        installConfiguration(QString::fromUtf8(kConfiguration));
    }

    void TearDown() override
    {
        // Both kinds of dialog, the manager's and the test's own, go before the configuration and
        // the settings they were built from are changed.
        closeAboutDialog();
        m_dialog.reset();
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
        SettingsPlugin::instance()->general()->setInterfaceLanguage(m_savedLanguage);
        AppInfo::instance()->setChannel(m_savedChannel);
        Navigator::instance()->cleanUpNull();
    }

    // Replaces the whole configuration; an empty string installs none at all. A dialog takes its
    // texts when it is built, so this has to come before makeDialog.
    static void installConfiguration(const QString &json)
    {
        ClientSetUpPlugin::instance()->setDataModel(
            json.isEmpty() ? nullptr : ClientSetUpDataModel::fromJsonString(json));
    }

    // The language is set first because the constructor already reads the texts. Each call
    // destroys the dialog of the call before, so older pointers become invalid.
    AboutQOVDialog *makeDialog(Language language = Language::Chinese)
    {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(language);
        m_dialog = std::make_unique<AboutQOVDialog>();
        // The unique_ptr owns the dialog; if closing deleted it as well, it would be freed twice.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        return m_dialog.get();
    }

    TempHome m_home;
    // In place for the whole test, so no click hands a link to the real system.
    OpenedUrls m_opened;
    std::unique_ptr<AboutQOVDialog> m_dialog;
    Language m_savedLanguage = Language::Chinese;
    QString m_savedChannel;
};

// The rows keep the order of the configuration whatever their type. A contact with an empty obj
// still gets a row, whose text ends in the separating space, as in "尾 ".
TEST_F(AboutQOVDialogTest, ChineseRowsFollowTheGroupLabelInConfigurationOrder)
{
    AboutQOVDialog *dialog = makeDialog();
    EXPECT_EQ(dialog->objectName(), "AboutQOVDialog");
    EXPECT_EQ(dialog->size(), QSize(412, 520));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    EXPECT_EQ(button(dialog, "officialSiteLinkBtn")->text(), "https://www.qov.invalid/");
    EXPECT_EQ(button(dialog, "mailToLinkBtn")->text(), "business@qov.invalid");
    EXPECT_EQ(texts({button(dialog, "agreementBtn"), button(dialog, "privacyBtn"),
                  button(dialog, "licenseBtn")}),
        QStringList({"《用户协议》", "《隐私协议》", "《开源组件法律声明》"}));
    // With Chinese a row shows the title, one space and the contact.
    EXPECT_EQ(texts(contactButtons(dialog)),
        QStringList(
            {"官方 交流群 123456789", "Discord https://discord.invalid/qov", "公众号 QOV Studio",
                "尾 ", "本地 file:///etc/passwd", "自定义 qovstudio://login?token=x"}));

    // Rows sit after "官方QQ群：" and above the bottom spacer.
    const auto *layout = qobject_cast<QVBoxLayout *>(
        dialog->findChild<QFrame *>(QStringLiteral("midFrame"))->layout());
    ASSERT_NE(layout, nullptr);
    // indexOf gives -1 for a missing label, and the positions below would then be wrong; the next
    // check stops the test in that case.
    const int labelIndex = layout->indexOf(dialog->findChild<QLabel *>(QStringLiteral("label_9")));
    ASSERT_GE(labelIndex, 0);
    // Reading the text as a property works on a plain QWidget pointer, without a cast to QLabel.
    EXPECT_EQ(layout->itemAt(labelIndex)->widget()->property("text").toString(), "官方QQ群：");
    EXPECT_EQ(layout->itemAt(labelIndex + 1)->widget()->objectName(), "contactFrame");
    // Everything up to and including the label, then six rows and one spacer. With the label at
    // index 4 that is 5 + 6 + 1 = 12 items.
    EXPECT_EQ(layout->count(), labelIndex + 1 + 6 + 1);
    // Not null only for a spacer, which therefore has to come last, below the rows.
    EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr);
}

// English and Japanese rows name each contact by its title in front of the contact's button,
// which holds the contact alone (what a click copies or opens).
TEST_F(AboutQOVDialogTest, OtherLanguagesReadTheirOwnEntryAndTitleEachContact)
{
    const struct
    {
        Language language;
        QString website;
        // Expected button texts. Empty means the rows are not compared, as for Chinese, whose rows
        // another test checks.
        QStringList rows;
        QStringList titles;
        // In pixels; Chinese uses 7 and the two other languages 9.
        int agreementLeftMargin;
    } cases[] = {
        {Language::Japanese, "https://jp.qov.invalid/", {"987654", "fan@qov.invalid"},
            {titled("グループ"), titled("メール")}, 9},
        {Language::English, "https://en.qov.invalid/", {"https://discord.invalid/en"},
            {titled("Discord")}, 9},
        {Language::Chinese, "https://www.qov.invalid/", {}, {}, 7},
    };
    for (const auto &c : cases) {
        // Adds the language's number to every failure in this turn, including those raised inside
        // contactTitles.
        SCOPED_TRACE(int(c.language));
        AboutQOVDialog *dialog = makeDialog(c.language);
        EXPECT_EQ(button(dialog, "officialSiteLinkBtn")->text(), c.website);
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(texts(contactButtons(dialog)), c.rows);
            dialog->show(); // lays the rows out
            EXPECT_EQ(contactTitles(dialog), c.titles);
        }
        const auto *parent = dialog->findChild<QFrame *>(QStringLiteral("agreementParentFrame"));
        EXPECT_EQ(parent->layout()->contentsMargins().left(), c.agreementLeftMargin);
    }
}

// Clicks each of the six contacts and checks both effects, clipboard and opened links, so a row
// that does too much fails as well as one that does too little.
TEST_F(AboutQOVDialogTest, ContactsCopyOrOpenByTheirKind)
{
    AboutQOVDialog *dialog = makeDialog();
    dialog->show();
    dialog->activateWindow();
    // The toasts are recorded on this dialog, so it has to be the Navigator's active widget before
    // the first click.
    ASSERT_TRUE(
        qovtest::waitUntil([&] { return Navigator::instance()->activeWidget() == dialog; }));
    const QList<QPushButton *> rows = contactButtons(dialog);
    // The table below indexes the rows from 0 to 5, so a shorter list must stop the test here.
    ASSERT_EQ(rows.size(), 6);

    const struct
    {
        // Index into the rows, which is also the position in the configuration's "group" array.
        int row;
        QString clipboard; // empty: nothing copied, no toast
        QList<QUrl> opened;
    } cases[] = {
        // "QQ" is "qq": the last space-separated word, so the number alone.
        {0, "123456789", {}},
        {1, {}, {QUrl("https://discord.invalid/qov")}},
        // Any other kind copies the whole text.
        {2, "公众号 QOV Studio", {}},
        // A QQ text ending in a space has no last word.
        {3, {}, {}},
        // Only https links reach the system: no files, no custom schemes.
        {4, {}, {}},
        {5, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // A known text in the clipboard shows whether a click copied anything, and wipes what the
        // row before had copied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Created anew in each turn, so it holds the toasts of this click only.
        ToastRecorder toasts(dialog);
        QTest::mouseClick(rows.at(c.row), Qt::LeftButton);
        EXPECT_EQ(m_opened.take(), c.opened);
        // A toast appears exactly when something was copied; the other rows must leave the
        // clipboard as it was.
        if (c.clipboard.isEmpty()) {
            EXPECT_EQ(QApplication::clipboard()->text(), "before");
            EXPECT_EQ(toasts.texts(), QStringList());
        } else {
            EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
            EXPECT_EQ(toasts.texts(), QStringList {"已复制"});
        }
    }
}

// The channel is appended as the parameter cl: after "?" when the link has no query, after "&"
// when it has one, so "privacy?v=2" becomes "privacy?v=2&cl=general". The mail link gets no
// channel.
TEST_F(AboutQOVDialogTest, LinksOpenWithTheChannelAndOnlyOverHttps)
{
    AboutQOVDialog *dialog = makeDialog();
    // Clicks one button and returns only the links that this click opened.
    const auto click = [&](const char *name) {
        QTest::mouseClick(button(dialog, name), Qt::LeftButton);
        return m_opened.take();
    };
    EXPECT_EQ(click("agreementBtn"), QList<QUrl> {QUrl("https://www.qov.invalid/user?cl=general")});
    EXPECT_EQ(
        click("privacyBtn"), QList<QUrl> {QUrl("https://www.qov.invalid/privacy?v=2&cl=general")});
    EXPECT_EQ(
        click("officialSiteLinkBtn"), QList<QUrl> {QUrl("https://www.qov.invalid/?cl=general")});
    EXPECT_EQ(click("mailToLinkBtn"), QList<QUrl> {QUrl("mailto:business@qov.invalid")});

    // The licence is a local file: three slashes, the absolute path, no fourth.
    const QList<QUrl> licence = click("licenseBtn");
    // Stops here if nothing was opened, because first() on an empty list is not allowed.
    ASSERT_EQ(licence.size(), 1);
    const QString path
        = FileManager::getAppResourceFolderDir().absoluteFilePath(QStringLiteral("LICENSE.txt"));
    EXPECT_EQ(licence.first(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(licence.first().toString().startsWith("file:///"));
    EXPECT_FALSE(licence.first().toString().startsWith("file:////"));
    EXPECT_EQ(licence.first().toLocalFile(), path);
    // The build writes it from the third-party notices.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(file.readAll().contains("Third-party notices"));

    // Without a channel the links stay as configured.
    AppInfo::instance()->setChannel(QString());
    // The same dialog is clicked again without being rebuilt, so the channel has to be read at the
    // time of the click.
    EXPECT_EQ(click("agreementBtn"), QList<QUrl> {QUrl("https://www.qov.invalid/user")});
}

// Each case puts a target that must be refused behind all four buttons. A mail address may carry
// neither a query, which could add an attachment, nor a second recipient.
TEST_F(AboutQOVDialogTest, UnsafeOrMissingTargetsOpenNothing)
{
    const struct
    {
        const char *name;
        QString website;
        QString mail;
        // Fills both the user agreement and the privacy link, since %3 appears twice in the
        // template.
        QString user;
    } cases[] = {
        {"plain http and a mail with a query", "http://www.qov.invalid/",
            "a@qov.invalid?attach=/etc/passwd", "javascript:alert(1)"},
        {"file links and two recipients", "file:///etc/hosts", "a@qov.invalid,b@qov.invalid",
            "file:///tmp/x"},
        {"empty", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The three-argument form of arg replaces all places in one pass, so a "%" inside a value
        // is not taken for another placeholder.
        const QString json = QStringLiteral(R"({"about_us": {"text": [{"language": "ch",
            "website": "%1", "mail": "%2", "agreement": {"user": "%3", "privacy": "%3"}}]}})")
                                 .arg(c.website, c.mail, c.user);
        installConfiguration(json);
        AboutQOVDialog *dialog = makeDialog();
        for (const char *name :
            {"agreementBtn", "privacyBtn", "officialSiteLinkBtn", "mailToLinkBtn"})
            QTest::mouseClick(button(dialog, name), Qt::LeftButton);
        // One check after four clicks: a link opened by any of the buttons would be in the list.
        EXPECT_EQ(m_opened.take(), QList<QUrl>());
        // The template has no "group", and that must give no rows rather than an error.
        EXPECT_TRUE(contactButtons(dialog).isEmpty());
    }
}

// An entry counts only as a whole. The last case has a website, a mail address and a contact, yet
// without an agreement none of them is shown.
TEST_F(AboutQOVDialogTest, WithoutAnEntryTheButtonsKeepTheirPlaceholders)
{
    const struct
    {
        const char *name;
        // Empty stands for no configuration model at all, which differs from a model without an
        // about-us entry.
        QString json;
    } cases[] = {
        {"no configuration", {}},
        {"no about-us entry", R"({"region": {"url": "https://h/r.json"}})"},
        {"no entry for the language", R"({"about_us": {"text": [{"language": "en",
            "website": "https://en/", "agreement": {"user": "https://en/u"}}]}})"},
        {"no agreement", R"({"about_us": {"text": [{"language": "ch", "website": "https://w/",
            "mail": "m@w.invalid", "group": [{"type": "qq", "title": "t", "obj": "1"}]}]}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        installConfiguration(c.json);
        AboutQOVDialog *dialog = makeDialog();
        EXPECT_EQ(button(dialog, "officialSiteLinkBtn")->text(), "website");
        EXPECT_EQ(button(dialog, "mailToLinkBtn")->text(), "email");
        EXPECT_TRUE(contactButtons(dialog).isEmpty());
        // The placeholders are no addresses, so clicking them must not hand "website" or "email"
        // to the system.
        QTest::mouseClick(button(dialog, "officialSiteLinkBtn"), Qt::LeftButton);
        QTest::mouseClick(button(dialog, "mailToLinkBtn"), Qt::LeftButton);
        EXPECT_EQ(m_opened.take(), QList<QUrl>());
    }
}

// Follows the manager's dialog through its life: shown, shown again, closed by its own button,
// rebuilt, then dismissed by the manager. makeDialog is not used, so the language is set by hand.
TEST_F(AboutQOVDialogTest, TheManagerShowsOneDialogAndBuildsANewOneAfterAClose)
{
    SettingsPlugin::instance()->general()->setInterfaceLanguage(Language::Chinese);
    AboutQOVManager *manager = AboutQOVManager::instance();
    // The manager outlives the tests, so a dialog left open earlier would make the checks below
    // meaningless.
    ASSERT_EQ(manager->dialog(), nullptr);
    manager->showDialog();
    // A QPointer becomes null when the dialog is deleted, which the waits below rely on; a plain
    // pointer would dangle.
    QPointer<AboutQOVDialog> first = manager->dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parentWidget(), nullptr);

    manager->showDialog();
    EXPECT_EQ(manager->dialog(), first.data()) << "a second call only raises it";
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The manager's pointer alone would not show a second window, so the visible about dialogs
    // among all top-level widgets are counted.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                  [](QWidget *w) { return qobject_cast<AboutQOVDialog *>(w) && w->isVisible(); }),
        1);

    // A closed dialog is deleted; the next one reads the configuration again.
    installConfiguration(QStringLiteral(R"({"about_us": {"text": [{"language": "ch",
        "website": "https://new.qov.invalid/", "mail": "m@qov.invalid",
        "agreement": {"user": "https://u/"}}]}})"));
    // Closes the dialog the way a user does, through the title bar's button, and not through the
    // manager, which has to notice it by itself.
    auto *controls = first->findChild<WindowsWindowControlButtons *>(QStringLiteral("winWidget"));
    ASSERT_NE(controls, nullptr);
    QWidget *closeButton = controls->getButton(BaseWindowControlButtons::CloseButton);
    ASSERT_NE(closeButton, nullptr);
    ASSERT_TRUE(closeButton->isVisible());
    QTest::mouseClick(closeButton, Qt::LeftButton);
    // The deletion comes with a later turn of the event loop, so the pointer may not be null right
    // after the click.
    ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(manager->dialog(), nullptr);
    manager->showDialog();
    ASSERT_NE(manager->dialog(), nullptr);
    // The new address proves that the dialog was built again from the changed configuration.
    EXPECT_EQ(button(manager->dialog(), "officialSiteLinkBtn")->text(), "https://new.qov.invalid/");

    // The second way to close, through the manager, has to delete the dialog too.
    QPointer<AboutQOVDialog> second = manager->dialog();
    manager->dismissDialog();
    EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
    EXPECT_EQ(manager->dialog(), nullptr);
    manager->dismissDialog(); // nothing open: nothing to do
}

// The stand-in's own about-us entry, end to end: its https community link opens, its QQ
// row copies the number.
class AboutQOVStandinTest : public RestFixture
{
protected:
    // The base fixture goes last, when the dialog and the configuration that came from its server
    // are already gone.
    void TearDown() override
    {
        closeAboutDialog();
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
        AppInfo::instance()->setChannel(m_savedChannel);
        SettingsPlugin::instance()->general()->setInterfaceLanguage(m_savedLanguage);
        RestFixture::TearDown();
    }

    // Member initialisers run when the fixture is constructed, before SetUp, so these hold the
    // values from before the test.
    QString m_savedChannel = AppInfo::instance()->channel();
    Language m_savedLanguage = SettingsPlugin::instance()->general()->interfaceLanguage();
    OpenedUrls m_opened;
};

TEST_F(AboutQOVStandinTest, TheServedEntryFillsTheDialog)
{
    AppInfo::instance()->setChannel(QStringLiteral("general"));
    SettingsPlugin::instance()->general()->setInterfaceLanguage(Language::Chinese);
    // Connected before the request starts, so the signal cannot be missed however early it comes.
    QSignalSpy configured(ClientSetUpPlugin::instance(), &ClientSetUpPlugin::configSuccess);
    ClientSetUpPlugin::instance()->startConfig();
    // Without a configuration the dialog would show placeholders and every check below would fail
    // for the wrong reason.
    ASSERT_TRUE(qovtest::waitForSignals(configured, 1, 15000));

    AboutQOVManager::instance()->showDialog();
    AboutQOVDialog *dialog = AboutQOVManager::instance()->dialog();
    ASSERT_NE(dialog, nullptr);
    const QList<QPushButton *> rows = contactButtons(dialog);
    QPushButton *discord = nullptr;
    QPushButton *qq = nullptr;
    // The served order is not assumed, so the rows are found by their titles. The space in the
    // prefix is the one that separates title and contact in Chinese.
    for (QPushButton *row : rows) {
        if (row->text().startsWith("Discord "))
            discord = row;
        else if (row->text().startsWith("QQ "))
            qq = row;
    }
    // A failure prints the texts of all rows, which shows what the server delivered instead.
    ASSERT_NE(discord, nullptr) << texts(rows).join(" | ").toStdString();
    ASSERT_NE(qq, nullptr);

    QTest::mouseClick(discord, Qt::LeftButton);
    const QList<QUrl> opened = m_opened.take();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), "https");
    QTest::mouseClick(qq, Qt::LeftButton);
    // The number comes from the server, so the expected value is taken from the row itself: "QQ
    // 123" would have to copy "123".
    EXPECT_EQ(QApplication::clipboard()->text(), qq->text().split(' ').last());

    // The stand-in's API is its https listener, so its agreement link opens too.
    QTest::mouseClick(button(dialog, "agreementBtn"), Qt::LeftButton);
    const QList<QUrl> agreement = m_opened.take();
    ASSERT_EQ(agreement.size(), 1);
    EXPECT_EQ(agreement.first().scheme(), "https");
    // The whole query is compared, so the served link must have none of its own.
    EXPECT_EQ(agreement.first().query(), "cl=general");
}

} // namespace
