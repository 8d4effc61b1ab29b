/*
 * Builds the detail panel for singers made on the spot and reads back what it shows: the language
 * rows, the model name, the window's size and kind, and the painted card. Each test sets up a
 * FakeSinger, mostly with a route() of chosen languages, and hands it to the panel, which takes
 * its content from the singer at construction. rows() turns the panel's layout into plain strings
 * so that order and wording are compared in one step.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/FakeSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "support/ColourProbe.h"

namespace {

using LanguageNS::Language;

// Languages keep the order given, which lets a test see the panel reorder them.
Router route(const QString &name, const QList<Language> &languages)
{
    Router router;
    router.id = 7;
    router.name = name;
    router.supportedLanguages = languages;
    return router;
}

// Each language row as "badge|name".
QStringList rows(const SingerDetailPanel &panel)
{
    QStringList out;
    const auto *languages = panel.findChild<QVBoxLayout *>(QStringLiteral("languages"));
    // A panel without the "languages" layout gives an empty list, so the comparison fails instead
    // of the test crashing.
    for (int i = 0; languages && i < languages->count(); ++i) {
        QLayout *row = languages->itemAt(i)->layout();
        // An entry that is no two-part row is skipped and shows up as a missing string in the
        // comparison.
        if (!row || row->count() != 2)
            continue;
        const auto *badge = qobject_cast<QLabel *>(row->itemAt(0)->widget());
        const auto *name = qobject_cast<QLabel *>(row->itemAt(1)->widget());
        if (badge && name)
            out.append(badge->text() + QLatin1Char('|') + name->text());
    }
    return out;
}

TEST(SingerDetailPanelTest, LanguagesListTheNativeOneFirstAndMarked)
{
    // The native language moves to the front and the others keep the route's order: Chinese,
    // English, Japanese for a Japanese singer becomes Japanese, Chinese, English. It is listed
    // even when the route lacks it or has no languages.
    const struct
    {
        const char *what;
        Language native;
        QList<Language> routed;
        QStringList rows;
    } cases[] = {
        {"Japanese singer on a three-language route", Language::JPN,
            {Language::CHN, Language::ENG, Language::JPN},
            {"日|#日语（原生语言）", "中|#汉语", "英|#英语"}},
        {"route without languages", Language::ENG, {}, {"英|#英语（原生语言）"}},
        {"native language not on the route", Language::CHN, {Language::JPN},
            {"中|#汉语（原生语言）", "日|#日语"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto singer = std::make_shared<FakeSinger>(
            "Aurora", QStringList(), c.native, route("Studio Seven", c.routed));
        SingerDetailPanel panel(singer);
        EXPECT_EQ(rows(panel), c.rows);
        EXPECT_EQ(panel.findChild<QLabel *>("modelName")->text(), "Studio Seven");
    }
}

TEST(SingerDetailPanelTest, NativeMarkIsOneTextAroundTheLanguageName)
{
    // Installed before the panel is built, since the panel's texts are translated during
    // construction.
    const TaggingTranslator translator;
    const auto singer = std::make_shared<FakeSinger>(
        "Aurora", QStringList(), Language::JPN, route("Studio Seven", {Language::JPN}));
    SingerDetailPanel panel(singer);
    const QStringList shown = rows(panel);
    ASSERT_EQ(shown.size(), 1);
    // Takes what follows the first #, which drops the badge. A context tag at the front and the
    // mark at the end then show that name and mark come from one translated text, not from two
    // joined pieces.
    const QString name = shown.first().section(QLatin1Char('#'), 1);
    EXPECT_TRUE(name.startsWith("SingerDetailPanel|")) << name.toStdString();
    EXPECT_TRUE(name.endsWith("（原生语言）")) << name.toStdString();
}

TEST(SingerDetailPanelTest, StaysFrameless160WideWhateverItHolds)
{
    const auto shortSinger = std::make_shared<FakeSinger>(
        "A", QStringList(), Language::CHN, route("Seven", {Language::CHN}));
    // The name is 138 characters long and there are three languages instead of one; the extra
    // content has to go into the height.
    const auto longSinger = std::make_shared<FakeSinger>("A", QStringList(), Language::CHN,
        route(QString("A very long model name ").repeated(6),
            {Language::CHN, Language::ENG, Language::JPN}));
    SingerDetailPanel small(shortSinger);
    SingerDetailPanel large(longSinger);

    EXPECT_EQ(small.width(), 160);
    EXPECT_EQ(large.width(), 160);
    EXPECT_GT(large.height(), small.height());
    EXPECT_TRUE(small.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(small.windowType(), Qt::ToolTip);
    EXPECT_TRUE(small.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(SingerDetailPanelTest, PaintsARoundedCardWithTransparentCorners)
{
    const auto singer = std::make_shared<FakeSinger>("A", QStringList(), Language::CHN);
    SingerDetailPanel panel(singer);
    QImage image(panel.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill the corners the panel leaves
    // unpainted could not be tested.
    image.fill(Qt::transparent);
    // Leaving out DrawChildren keeps the labels away from the probed pixels.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    // The outline, then the card's ground inside it.
    EXPECT_LE(qovtest::channelDistance(image.pixelColor(image.width() / 2, 0), Qt::white), 60);
    // Four columns in from the right at half height lies past the outline and far from the rounded
    // corners, so the ground colour can be compared exactly.
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2), QColor(26, 27, 31));
}

} // namespace
