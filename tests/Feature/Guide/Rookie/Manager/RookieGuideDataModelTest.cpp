// The tour's steps: the picture folder per interface language, the text a step shows, and the
// community link of the last step, which comes from the server's configuration.
#include <QJsonArray>
#include <QJsonObject>
#include <QMovie>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace rookiemodel_test {
namespace {

using InterfaceLanguageNS::InterfaceLanguage;

// Every href of the HTML as a rich-text label reads it.
QStringList hrefs(const QString &html)
{
    // QTextDocument does the parsing, so entities come back decoded: &amp; in the markup is & in
    // the result. Text without a link adds nothing, while a link whose text changes format midway
    // spans several fragments and would be listed once for each.
    QTextDocument document;
    document.setHtml(html);
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                found << format.anchorHref();
        }
    }
    return found;
}

// The argument must be a whole JSON array, as it is spliced into the object unescaped. The caller
// owns the parsed model.
std::unique_ptr<CSAboutUsDataModel> aboutUs(const char *texts)
{
    return std::unique_ptr<CSAboutUsDataModel>(CSAboutUsDataModel::fromJsonString(
        QStringLiteral(R"({"version": 1, "text": %1})").arg(QString::fromUtf8(texts))));
}

// Gives each case an empty ClientSetUpDataModel and a known way back to the former language. Both
// are set on plug-in singletons that outlast a case, so without TearDown the next case would start
// with this one's language and model.
class RookieGuideDataModelTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        MetaRegistry::registerMetaTypes(); // as start-up does; the models are read by name
        m_general = SettingsPlugin::instance()->general();
        m_savedLanguage = m_general->interfaceLanguage();
        m_setUp = new ClientSetUpDataModel;
        ClientSetUpPlugin::instance()->setDataModel(m_setUp);
    }

    void TearDown() override
    {
        m_general->setInterfaceLanguage(m_savedLanguage);
        ClientSetUpPlugin::instance()->setDataModel(nullptr);
    }

    SettingsGeneralDataGroup *m_general = nullptr;
    InterfaceLanguage m_savedLanguage = InterfaceLanguage::Chinese;
    ClientSetUpDataModel *m_setUp = nullptr;
};

TEST_F(RookieGuideDataModelTest, PicturesComeFromTheFolderOfTheInterfaceLanguage)
{
    const struct
    {
        // Plain numbers, cast below, let the table hold values whether or not the enum names them;
        // 7 expects the same folder as 1.
        int language;
        const char *folder;
    } cases[] = {{0, "zh"}, {2, "jp"}, {1, "en"}, {7, "en"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const auto language = InterfaceLanguage(c.language);
        // The overload that takes a language is checked before the settings are involved, so 7 is
        // covered even when the settings refuse it and the rest of the round is skipped.
        EXPECT_EQ(RookieGuideDataModel::getResLangIndicator(language), c.folder);

        m_general->setInterfaceLanguage(language);
        if (m_general->interfaceLanguage() != language)
            continue; // the settings keep only languages they know
        EXPECT_EQ(RookieGuideDataModel::getResLangIndicator(), c.folder);
        RookieGuideDataModel model;
        ASSERT_EQ(model.count(), 6);
        for (qsizetype index = 0; index < model.count(); ++index) {
            // File numbers start at 1 while indexes start at 0: index 0 is page_1.webp and index 5
            // is page_6.webp.
            const QString path = QStringLiteral(":/res/Feature/Guide/Rookie/%1/page_%2.webp")
                                     .arg(QLatin1String(c.folder))
                                     .arg(index + 1);
            EXPECT_EQ(model.getData(index).moviePath, path);
            QMovie *movie = model.getMovie(index);
            ASSERT_NE(movie, nullptr);
            EXPECT_EQ(movie->fileName(), path);
            // The model is the movie's parent and deletes it with itself, so a pointer from
            // getMovie() must not be used after the model is gone.
            EXPECT_EQ(movie->parent(), &model);
            EXPECT_EQ(movie->state(), QMovie::NotRunning);
        }
    }
}

TEST_F(RookieGuideDataModelTest, StepsCarryTheirTitlesAndOutOfRangeIsLogged)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::Chinese);
    RookieGuideDataModel model;
    const QStringList titles {"按下空格，渲染并播放！", "双击音符编辑歌词",
        "在走带上双击，创建新的片段", "使用音符画笔，拖拽创建音符", "导出音频", "遇到问题？"};
    for (qsizetype index = 0; index < titles.size(); ++index)
        EXPECT_EQ(model.getData(index).title, titles.at(index));
    EXPECT_TRUE(
        model.getData(0).description.startsWith("在走带网格的起始位置上点击设定播放位置；\n"));

    // The nearest values on either side of the valid range 0 to 5. Both accessors must answer with
    // something empty, a blank page or a null movie, and log the check that failed.
    for (const qsizetype index : {qsizetype(-1), qsizetype(6)}) {
        LogCapture log;
        EXPECT_TRUE(model.getData(index).title.isEmpty());
        EXPECT_TRUE(log.contains("index >= 0 && index < count()"));
        // Cleared so that the next message can only come from getMovie(), which has a check of its
        // own.
        log.clear();
        EXPECT_EQ(model.getMovie(index), nullptr);
        EXPECT_TRUE(log.contains("m_movies.contains(index)"));
    }
}

TEST_F(RookieGuideDataModelTest, StyledDescriptionTrimsBreaksAndWraps)
{
    // Trimming comes before the breaks are made: the second text first becomes "a\n\nb", then each
    // newline left turns into one <br/>. The other way round, the outer newlines would already be
    // tags that trimming cannot remove. An empty text still gets its paragraph.
    const struct
    {
        const char *description;
        const char *styled;
    } cases[] = {
        {"a\nb", "<p style='line-height: 150%;'>a<br/>b</p>"},
        {"  \n a\n\nb \n", "<p style='line-height: 150%;'>a<br/><br/>b</p>"},
        {"", "<p style='line-height: 150%;'></p>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        RookieGuidePageData data;
        data.description = QString::fromUtf8(c.description);
        EXPECT_EQ(data.styledDescription(), QString::fromUtf8(c.styled));
    }
}

TEST_F(RookieGuideDataModelTest, CommunityLinkIsTheEnglishDiscordItemWhenItIsHttps)
{
    // The search has two exact, case-sensitive steps: the first text whose language is "en", then
    // the first "Discord" item in its group. It never goes back: in "first en entry only" the
    // first group is empty, so the link in the second en entry is not reached and the result is
    // empty.
    const struct
    {
        const char *name;
        // The script case needs the R"J( delimiter because its text contains )" after alert(1,
        // which would end a plain raw string early.
        const char *texts;
        const char *link;
        // A part of the expected message; null leaves the log unchecked.
        const char *logged;
    } cases[] = {
        {"found",
            R"([{"language": "ch", "group": [{"type": "Discord", "obj": "https://ch.invalid/"}]},
            {"language": "en", "group": [{"type": "qq", "obj": "1"},
             {"type": "Discord", "obj": "https://discord.invalid/qov"},
             {"type": "Discord", "obj": "https://discord.invalid/second"}]}])",
            "https://discord.invalid/qov", nullptr},
        {"no en entry",
            R"([{"language": "ch", "group": [{"type": "Discord", "obj": "https://a.invalid/"}]},
            {"language": "EN", "group": [{"type": "Discord", "obj": "https://b.invalid/"}]}])",
            "", "dataIt != texts->cend()"},
        {"no texts at all", R"([])", "", "dataIt != texts->cend()"},
        {"types match exactly",
            R"([{"language": "en", "group": [{"type": "discord", "obj": "https://a.invalid/"}]}])",
            "", "linkIt != group->cend()"},
        {"first en entry only", R"([{"language": "en", "group": []},
            {"language": "en", "group": [{"type": "Discord", "obj": "https://a.invalid/"}]}])",
            "", "linkIt != group->cend()"},
        {"http",
            R"([{"language": "en", "group": [{"type": "Discord", "obj": "http://discord.invalid/qov"}]}])",
            "", "not an https address"},
        {"script",
            R"J([{"language": "en", "group": [{"type": "Discord", "obj": "javascript:alert(1)"}]}])J",
            "", "not an https address"},
        {"no host",
            R"([{"language": "en", "group": [{"type": "Discord", "obj": "https:///qov"}]}])", "",
            "not an https address"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = aboutUs(c.texts);
        // Starts after the texts are parsed, so that what it holds comes from communityLink().
        LogCapture log;
        EXPECT_EQ(RookieGuideDataModel::communityLink(model.get()), c.link);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.messages().join('\n').toStdString();
        }
    }
    LogCapture log;
    // No model at all ends at the same check as an empty list of texts.
    EXPECT_EQ(RookieGuideDataModel::communityLink(nullptr), QString());
    EXPECT_TRUE(log.contains("dataIt != texts->cend()"));
}

TEST_F(RookieGuideDataModelTest, LastStepLinksOnlyAnEscapedHttpsAddress)
{
    m_general->setInterfaceLanguage(InterfaceLanguage::Chinese);
    const struct
    {
        const char *name;
        const char *obj;
        // The addresses as a label decodes them, while inHtml is the raw markup. The two differ by
        // the escaping: x&y in the address is x&amp;y in the HTML and x&y again in the href.
        QStringList hrefs;
        const char *inHtml;
    } cases[] = {
        {"plain", "https://discord.invalid/qov", {"https://discord.invalid/qov"},
            R"(<a href="https://discord.invalid/qov" style='color: #9087F6;'>Discord</a>)"},
        // Quotes stay inside the attribute: no second attribute, no markup of their own.
        {"single quotes", "https://discord.invalid/a'onclick='x&y",
            {"https://discord.invalid/a'onclick='x&y"},
            R"(href="https://discord.invalid/a'onclick='x&amp;y")"},
        // Not a valid address at all: shown without a link.
        {"double quote and markup", R"Q(https://discord.invalid/a"><b>x)Q", {},
            "加入我们的官方Discord，与我们一同交流！"},
        {"http", "http://discord.invalid/qov", {}, "加入我们的官方Discord，与我们一同交流！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built as objects rather than as JSON text, so quotes in the address need no escaping of
        // their own and reach the model unchanged.
        const QJsonObject item {{"type", "Discord"}, {"obj", QString::fromUtf8(c.obj)}};
        const QJsonObject english {{"language", "en"}, {"group", QJsonArray {item}}};
        auto *model
            = CSAboutUsDataModel::fromJsonObject(QJsonObject {{"text", QJsonArray {english}}});
        // The guide takes no address as an argument but finds it through the plug-in's model, so
        // the model is filled before the guide is made.
        m_setUp->setAboutUs(model);
        RookieGuideDataModel guide;
        const QString html = guide.getData(5).description;
        // The whole list is compared, so a second link slipped in by the address would fail the
        // case as surely as a wrong or missing one.
        EXPECT_EQ(hrefs(html), c.hrefs) << html.toStdString();
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.inHtml))) << html.toStdString();
        // The opening sentence is there with or without a link; refusing an address costs only the
        // link.
        EXPECT_TRUE(html.startsWith("<div>如果您在使用过程中遇到任何问题与困难"));
    }
}

} // namespace
} // namespace rookiemodel_test
