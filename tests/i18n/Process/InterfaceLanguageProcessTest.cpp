// The running program in English and in Japanese, on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the
// stand-in server, from a fresh home whose desktop speaks the language: the first start takes
// the system's language as the interface language. The menus are opened with xdotool as a
// user would; the grabs are kept in QOV_I18N_PROCESS_DIR when it is set.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"

using InterfaceLanguageNS::InterfaceLanguage;
using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::menuTitlesIn;
using studiotest::windowsOf;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

struct LanguageCase
{
    const char *name;
    const char *desktopLanguage; // LANGUAGE of the fresh home's desktop
    InterfaceLanguage language;
};

const char *const kMenuContext = "MainMenuBarArea";
const char *const kMenuTitles[] = {"文件", "编辑", "视图", "帮助"};
// The menu bar's title font size (its style sheet), and the antialiased edges' play.
constexpr int kTitlePixelSize = 13;
constexpr int kInkSlack = 3;

bool bright(QColor c)
{
    return c.lightness() > 120;
}

class InterfaceLanguageProcessTest : public studiotest::XdoToolTest,
                                     public ::testing::WithParamInterface<LanguageCase>
{
protected:
    InterfaceLanguageProcessTest()
        : XdoToolTest("QOV_I18N_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        m_desktop = std::make_unique<ScopedEnv>("LANGUAGE", GetParam().desktopLanguage);
        m_files = LocalizePlugin().getData(GetParam().language).translatorFiles;
        ASSERT_FALSE(m_files.isEmpty());
        // The texts the program should show come from the very files it loads.
        for (const QString &path : m_files) {
            auto translator = std::make_unique<QTranslator>();
            ASSERT_TRUE(translator->load(path)) << qPrintable(path) << " (target qov_translations)";
            m_translators.push_back(std::move(translator));
        }
        const QString problem = m_running.start();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }

    QString translated(const char *context, const char *source) const
    {
        for (const auto &translator : m_translators) {
            const QString text = translator->translate(context, source);
            if (!text.isEmpty())
                return text;
        }
        return QString::fromUtf8(source);
    }

    // The menu bar's font as the program makes it: the language's families, which the font
    // plugin maps onto the installed faces.
    QFont titleFont() const
    {
        FontPlugin::instance()->loadFontResource();
        QFont font;
        font.setFamilies(LocalizePlugin().getData(GetParam().language).fontFamilies);
        font.setPixelSize(kTitlePixelSize);
        font.setWeight(QFont::Normal);
        return font;
    }

    QString keepName(const QString &name) const
    {
        return QString::fromLatin1(GetParam().name) + QLatin1Char('_') + name
            + QStringLiteral(".png");
    }

    studiotest::Studio &studio() { return m_running.studio(); }

    // The studio's window under the title: its menu, which opens below the title.
    QString menuUnder(const QRect &title)
    {
        return studiotest::windowBelow(studio().pid(), m_running.window(), title);
    }

    // Clicks the title until its menu shows; the menu's window and its grab once painted.
    void openMenu(const QRect &title, QString *menu, QImage *grab)
    {
        const QPoint origin = geometryOf(m_running.window()).topLeft();
        ASSERT_TRUE(clickUntil([&] { return origin + title.center(); },
            [&] {
                *menu = menuUnder(title);
                return !menu->isEmpty();
            }))
            << "the menu title did not open its menu; " << qPrintable(studio().describe());
        ASSERT_TRUE(qovtest::waitUntil([&] {
            *grab = studiotest::grabXWindow(*menu);
            return !grab->isNull() && !studiotest::boxOf(*grab, grab->rect(), bright).isEmpty();
        })) << "the menu shows no entries";
    }

    std::unique_ptr<ScopedEnv> m_desktop;
    QStringList m_files;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    studiotest::StandinStudio m_running;
};

TEST_P(InterfaceLanguageProcessTest, LoadsEveryFileOfTheLanguageAndItsMenusOpenTranslated)
{
    // Each file of the language is reported loaded, and none failed.
    for (const QString &path : m_files) {
        const QByteArray line = "lang ret:";
        bool loaded = false;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                for (const QByteArray &record : studio().records()) {
                    if (record.contains(line) && record.contains(path.toUtf8()))
                        loaded = record.contains(" true");
                }
                return loaded;
            },
            15000))
            << "no \"lang ret: ... true\" for " << qPrintable(path) << "; "
            << qPrintable(studio().describe());
    }
    for (const QByteArray &record : studio().records()) {
        if (record.contains("lang ret:")) {
            EXPECT_FALSE(record.contains(" false")) << record.constData();
        }
    }

    QImage bar;
    QList<QRect> titles;
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            bar = studiotest::grabXWindow(m_running.window());
            titles = bar.isNull() ? QList<QRect>() : menuTitlesIn(bar);
            return titles.size() == 4;
        },
        20000))
        << "no four menu titles in the top bar; " << qPrintable(studio().describe());
    keep(bar, keepName(QStringLiteral("studio")));

    // Each title is its text and the same arrow: the widths' differences are the texts'.
    // The Chinese titles are all two characters wide, so they fail this.
    const QFontMetrics metrics(titleFont());
    const auto inkWidth = [&](const QString &text) { return metrics.tightBoundingRect(text).width(); };
    const int firstWidth = inkWidth(translated(kMenuContext, kMenuTitles[0]));
    int widestFromChinese = 0;
    for (int title = 1; title < titles.size(); ++title) {
        const QString text = translated(kMenuContext, kMenuTitles[title]);
        SCOPED_TRACE(text.toStdString());
        const int expected = inkWidth(text) - firstWidth;
        EXPECT_NEAR(titles.at(title).width() - titles.at(0).width(), expected, kInkSlack);
        widestFromChinese = std::max(widestFromChinese,
            std::abs(expected - (inkWidth(QString::fromUtf8(kMenuTitles[title]))
                                    - inkWidth(QString::fromUtf8(kMenuTitles[0])))));
    }
    EXPECT_GT(widestFromChinese, kInkSlack) << "the widths cannot tell the titles from the Chinese";

    for (int title = 0; title < titles.size(); ++title) {
        SCOPED_TRACE(kMenuTitles[title]);
        QString menu;
        QImage grab;
        ASSERT_NO_FATAL_FAILURE(openMenu(titles.at(title), &menu, &grab));
        keep(grab, keepName(QStringLiteral("menu_%1").arg(title)));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(qovtest::waitUntil([&] { return menuUnder(titles.at(title)).isEmpty(); }))
            << "Escape did not close the menu";
    }

    // A window title is text the X server holds: the settings window, from the file menu's
    // last entry, carries the translated one.
    const QString settingsTitle = translated("SettingsDialog", "设置");
    ASSERT_NE(settingsTitle, QStringLiteral("设置"));
    QString fileMenu;
    QImage grab;
    ASSERT_NO_FATAL_FAILURE(openMenu(titles.at(0), &fileMenu, &grab));
    // The entries' text ends with the last one's, 偏好设置.
    const QRect ink = studiotest::boxOf(grab, grab.rect(), bright);
    const QPoint last = geometryOf(fileMenu).topLeft() + QPoint(grab.width() / 3, ink.bottom() - 4);
    ASSERT_TRUE(clickUntil([&] { return last; },
        [&] {
            return !windowTitled(studio().pid(), settingsTitle).isEmpty()
                || !windowsOf(studio().pid()).contains(fileMenu);
        }));
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return !windowTitled(studio().pid(), settingsTitle).isEmpty(); }, 30000))
        << "no window titled " << qPrintable(settingsTitle) << "; "
        << qPrintable(studio().describe());
    keep(studiotest::grabXWindow(windowTitled(studio().pid(), settingsTitle)),
        keepName(QStringLiteral("settings")));
}

const LanguageCase kLanguages[] = {
    {"English", "en", InterfaceLanguage::English},
    {"Japanese", "ja_JP", InterfaceLanguage::Japanese},
};

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceLanguageProcessTest, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<LanguageCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
