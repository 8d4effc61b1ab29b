#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "support/LogCapture.h"
#include "support/TempHome.h"

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {

using Language = InterfaceLanguageNS::InterfaceLanguage;

const QStringList kDefaultLines = {QStringLiteral("No CSSvsConfigDataModel, Create Default"),
    QStringLiteral("No CSSvsConfigTextDataModel, Create Default"),
    QStringLiteral("No CSSvsSynthParamDataModel, Create Default")};

std::unique_ptr<ClientSetUpDataModel> modelFrom(const char *json)
{
    MetaRegistry::registerMetaTypes();
    return std::unique_ptr<ClientSetUpDataModel>(
        ClientSetUpDataModel::fromJsonObject(QJsonDocument::fromJson(json).object()));
}

QStringList defaultLinesIn(const LogCapture &log)
{
    QStringList found;
    for (const QString &message : log.messages(QtDebugMsg)) {
        for (const QString &line : kDefaultLines) {
            if (message.endsWith(line))
                found.append(line);
        }
    }
    return found;
}

struct SynthValues
{
    double brAddLen, brMaxLen, brMinLen, brIntervalLen, noteMinLen, pieceMaxLen, pieceSpaceLen,
        consonantMaxLen, vowelMinLen;
};

void expectSynth(const CSSvsSynthParamDataModel *p, const SynthValues &v)
{
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->brAddLen(), v.brAddLen);
    EXPECT_DOUBLE_EQ(p->brMaxLen(), v.brMaxLen);
    EXPECT_DOUBLE_EQ(p->brMinLen(), v.brMinLen);
    EXPECT_DOUBLE_EQ(p->brIntervalLen(), v.brIntervalLen);
    EXPECT_DOUBLE_EQ(p->noteMinLen(), v.noteMinLen);
    EXPECT_DOUBLE_EQ(p->pieceMaxLen(), v.pieceMaxLen);
    EXPECT_DOUBLE_EQ(p->pieceSpaceLen(), v.pieceSpaceLen);
    EXPECT_DOUBLE_EQ(p->consonantMaxLen(), v.consonantMaxLen);
    EXPECT_DOUBLE_EQ(p->vowelMinLen(), v.vowelMinLen);
}

const SynthValues kBuiltIn {0.3, 1.2, 0.2, 3.0, 0.02, 18.0, 1.2, 3.0, 0.01};

} // namespace

TEST(ClientSetUpDataModelTest, EmptyDataGivesSixAbsentEntriesAndBuiltInSynthOnce)
{
    const auto model = modelFrom("{}");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->multiLanPlan(), nullptr);
    EXPECT_EQ(model->unvoicedPhone(), nullptr);
    EXPECT_EQ(model->aboutUs(), nullptr);
    EXPECT_EQ(model->region(), nullptr);
    EXPECT_EQ(model->userManual(), nullptr);
    EXPECT_EQ(model->svsConfig(), nullptr);

    LogCapture log;
    CSSvsSynthParamDataModel *first = model->getSynthParam();
    expectSynth(first, kBuiltIn);
    EXPECT_EQ(defaultLinesIn(log), kDefaultLines);

    log.clear();
    EXPECT_EQ(model->getSynthParam(), first);
    EXPECT_TRUE(defaultLinesIn(log).isEmpty());
    EXPECT_EQ(model->svsConfig()->text()->synthParam(), first); // it stays in the tree
}

TEST(ClientSetUpDataModelTest, PartialSynthParamAndMissingLevels)
{
    struct Case
    {
        const char *name;
        const char *json;
        SynthValues expected;
        QStringList lines;
    };
    SynthValues maxOnly = kBuiltIn;
    maxOnly.brMaxLen = 2.0;
    const Case cases[] = {
        {"only br_max_len", R"({"svs_config": {"text": {"synth_param": {"br_max_len": 2.0}}}})",
            maxOnly, {}},
        {"text without synth_param", R"({"svs_config": {"text": {"other": 1}, "url": "u"}})",
            kBuiltIn, {kDefaultLines[2]}},
        {"svs_config without text", R"({"svs_config": {"url": "u", "version": 2}})", kBuiltIn,
            {kDefaultLines[1], kDefaultLines[2]}},
        {"all nine", R"({"svs_config": {"text": {"synth_param": {"br_add_len": 1, "br_max_len": 2,
             "br_min_len": 3, "br_interval_len": 4, "note_min_len": 5, "piece_max_len": 6,
             "piece_space_len": 7, "consonant_max_len": 8, "vowel_min_len": 9}}}})",
            {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = modelFrom(c.json);
        ASSERT_NE(model, nullptr);
        LogCapture log;
        expectSynth(model->getSynthParam(), c.expected);
        EXPECT_EQ(defaultLinesIn(log), c.lines);
    }
}

TEST(ClientSetUpDataModelTest, ReadsTheWholeTree)
{
    const auto model = modelFrom(R"({
        "multi_lan_plan": {"text": "plan", "url": "https://h/plan.json", "version": 3},
        "unvoiced_phonemes": {"text": {"zh": ["s", "sh"], "jp": ["k"], "eng": []}},
        "about_us": {"text": [{"language": "ch", "mail": "m", "website": "w",
            "group": [{"type": "t", "title": "T", "obj": "o"}, {"type": "t2"}],
            "agreement": {"user": "u-ch", "privacy": "p-ch"}}], "version": 1.5},
        "region": {"text": "r", "url": "https://h/files/region/abc.json", "version": 2},
        "user_manual": {"text": {"ch": "m-ch", "en": "m-en", "jp": "m-jp"}},
        "svs_config": {"text": {"synth_param": {}}}})");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->multiLanPlan(), nullptr);
    EXPECT_EQ(model->multiLanPlan()->text(), "plan");
    EXPECT_FLOAT_EQ(model->multiLanPlan()->version(), 3.0f);
    ASSERT_NE(model->unvoicedPhone(), nullptr);
    ASSERT_NE(model->unvoicedPhone()->text(), nullptr);
    ASSERT_NE(model->unvoicedPhone()->text()->zh(), nullptr);
    EXPECT_EQ(*model->unvoicedPhone()->text()->zh(), QList<QString>({"s", "sh"}));
    EXPECT_EQ(*model->unvoicedPhone()->text()->jp(), QList<QString>({"k"}));
    EXPECT_EQ(model->unvoicedPhone()->text()->eng(), nullptr); // an empty array gives none
    ASSERT_NE(model->aboutUs(), nullptr);
    ASSERT_NE(model->aboutUs()->text(), nullptr);
    ASSERT_EQ(model->aboutUs()->text()->size(), 1);
    const CSAboutUsTextLangDataModel *ch = model->aboutUs()->text()->first();
    EXPECT_EQ(ch->mail(), "m");
    ASSERT_NE(ch->group(), nullptr);
    ASSERT_EQ(ch->group()->size(), 2);
    EXPECT_EQ(ch->group()->at(0)->obj(), "o");
    EXPECT_EQ(model->aboutUs()->findUserPrivacy("ch"), "p-ch");
    EXPECT_FLOAT_EQ(model->aboutUs()->version(), 1.5f);
    ASSERT_NE(model->region(), nullptr);
    EXPECT_EQ(model->region()->url(), "https://h/files/region/abc.json");
    ASSERT_NE(model->userManual(), nullptr);
    EXPECT_EQ(model->userManual()->text()->jp(), "m-jp");
    // An empty nested object gives none, so the defaults come in on demand.
    EXPECT_EQ(model->svsConfig()->text()->synthParam(), nullptr);
}

class ClientSetUpAboutUsTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(Language::English);
    }
};

TEST_F(ClientSetUpAboutUsTest, InterfaceLanguagePicksTheLinks)
{
    const auto model = modelFrom(R"({"about_us": {"text": [
        {"language": "ch", "agreement": {"user": "u-ch", "privacy": "p-ch"}},
        {"language": "jp"},
        {"language": "jp", "agreement": {"user": "u-jp", "privacy": "p-jp"}},
        {"language": "en", "agreement": {"user": "u-en", "privacy": "p-en"}}]}})");
    ASSERT_NE(model->aboutUs(), nullptr);
    const struct
    {
        Language language;
        const char *user;
        const char *privacy;
    } cases[] = {
        {Language::Chinese, "u-ch", "p-ch"},
        {Language::English, "u-en", "p-en"},
        // the first "jp" entry has no agreement: the second answers
        {Language::Japanese, "u-jp", "p-jp"},
        {static_cast<Language>(7), "u-en", "p-en"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        SettingsPlugin::instance()->general()->setInterfaceLanguage(c.language);
        if (SettingsPlugin::instance()->general()->interfaceLanguage() != c.language)
            continue; // the settings refuse a value outside the enumeration
        EXPECT_EQ(model->aboutUs()->termsOfUse(), c.user);
        EXPECT_EQ(model->aboutUs()->userPrivacy(), c.privacy);
    }
    EXPECT_EQ(model->aboutUs()->findTermsOfUse("de"), QString());
    EXPECT_EQ(
        modelFrom(R"({"about_us": {"url": "x"}})")->aboutUs()->findTermsOfUse("en"), QString());
}

TEST(ClientSetUpDataModelTest, FuzzyDoublesEmitNothingAndReplacedListsAreDeleted)
{
    CSSvsSynthParamDataModel params;
    QSignalSpy changed(&params, &CSSvsSynthParamDataModel::brAddLenChanged);
    params.setBrAddLen(0.3 + 0.3e-13); // differs in the 14th significant digit
    EXPECT_EQ(changed.count(), 0);
    EXPECT_DOUBLE_EQ(params.brAddLen(), 0.3);
    params.setBrAddLen(0.31);
    EXPECT_EQ(changed.count(), 1);

    const auto model = modelFrom(R"({"about_us": {"text": [{"language": "ch",
        "group": [{"type": "a"}], "agreement": {"user": "u"}}, {"language": "en"}]}})");
    CSAboutUsDataModel *aboutUs = model->aboutUs();
    ASSERT_NE(aboutUs->text(), nullptr);
    QPointer<CSAboutUsTextLangDataModel> first = aboutUs->text()->at(0);
    QPointer<CSAboutUsTextLangDataModel> second = aboutUs->text()->at(1);
    QPointer<CSAboutUsTextLangGroupDataModel> group = first->group()->at(0);
    QSignalSpy textChanged(aboutUs, &CSAboutUsDataModel::textChanged);
    aboutUs->setText(new QList<CSAboutUsTextLangDataModel *> {new CSAboutUsTextLangDataModel});
    EXPECT_EQ(textChanged.count(), 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(group.isNull());
}
