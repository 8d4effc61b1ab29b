// The studio's menu bar in the running program, on an X server of the test's own (the
// xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test is skipped), against the
// stand-in server, from a fresh home with the stored stand-in login. The titles and entries
// are found in grabs of the windows and clicked with xdotool, as a user would; the "browser"
// is a script that $BROWSER (or, where xdg-open is installed, the https handler of the test
// home) names, which only records the link it is given. The grabs are kept in
// QOV_SETTINGS_PROCESS_DIR when it is set.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::menuTitlesIn;
using studiotest::Studio;
using studiotest::windowsOf;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

const QString kSettingsTitle = QStringLiteral("设置");
// The page buttons' column of the settings window, below its title strip.
const QColor kTitleStrip(0x34, 0x37, 0x40);
const QColor kCheckedPage(0x3A, 0x3E, 0x48);
constexpr int kPageButtonHeight = 40;

bool bright(QColor c)
{
    return c.lightness() > 120;
}

// The runs of the rectangle's columns (or rows) that hold a bright pixel, as spans across
// the other side of the rectangle; runs apart by at most `gap` dark lines are one.
QList<QRect> brightRuns(const QImage &image, const QRect &area, Qt::Orientation along, int gap)
{
    const QRect rect = area & image.rect();
    const bool columns = along == Qt::Horizontal;
    const int first = columns ? rect.left() : rect.top();
    const int last = columns ? rect.right() : rect.bottom();
    QList<QRect> runs;
    int lastInked = -1000;
    for (int i = first; i <= last; ++i) {
        const QRect line = columns ? QRect(i, rect.top(), 1, rect.height())
                                   : QRect(rect.left(), i, rect.width(), 1);
        if (studiotest::countIn(image, line, bright) == 0)
            continue;
        if (!runs.isEmpty() && i - lastInked <= gap + 1)
            runs.last() |= line;
        else
            runs.append(line);
        lastInked = i;
    }
    // Narrowed to their bright pixels, so a run's centre is the centre of its ink.
    for (QRect &run : runs) {
        QRect ink;
        for (int y = run.top(); y <= run.bottom(); ++y)
            for (int x = run.left(); x <= run.right(); ++x)
                if (bright(image.pixelColor(x, y)))
                    ink |= QRect(x, y, 1, 1);
        run = ink;
    }
    return runs;
}

// The entries of an open menu, top to bottom: its lines of text (a separator is too thin
// and too dim to count).
QList<QRect> entriesIn(const QImage &menu)
{
    QList<QRect> entries;
    for (const QRect &run : brightRuns(menu, menu.rect(), Qt::Vertical, 2)) {
        if (run.height() >= 6)
            entries.append(run);
    }
    return entries;
}

class MenuBarProcessTest : public studiotest::XdoToolTest
{
protected:
    MenuBarProcessTest()
        : XdoToolTest("QOV_SETTINGS_PROCESS_DIR")
    { }

    void SetUp() override
    {
        XdoToolTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_NO_FATAL_FAILURE(installBrowser());
        // A Chinese desktop: the interface language, and with it the manual's, follows it.
        m_language = std::make_unique<ScopedEnv>("LANGUAGE", "zh_CN");
        const QString problem = m_running.start();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        ASSERT_NO_FATAL_FAILURE(findMenuTitles());
    }

    // A browser that records the link it is given; written whole before it is renamed into
    // place, so a record that shows is complete.
    void installBrowser()
    {
        m_browserRecord = m_scratch.filePath(QStringLiteral("browser.record"));
        const QString script = m_scratch.filePath(QStringLiteral("browser.sh"));
        const QByteArray record = m_browserRecord.toUtf8();
        ASSERT_TRUE(qovtest::writeFile(script,
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >'" + record + ".part' && mv '" + record + ".part' '"
                + record + "'\n"));
        ASSERT_TRUE(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_browser = std::make_unique<studiotest::BrowserScriptEnv>(script);
        ASSERT_TRUE(m_browser->error().isEmpty()) << qPrintable(m_browser->error());
    }

    void findMenuTitles()
    {
        // The bar is laid out a moment after the window has taken the screen.
        QImage grab;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] {
                grab = studiotest::grabXWindow(m_running.window());
                m_titles = grab.isNull() ? QList<QRect>() : menuTitlesIn(grab);
                return m_titles.size() == 4;
            },
            20000))
            << "no four menu titles in the top bar; " << qPrintable(studio().describe());
        keep(grab, QStringLiteral("studio.png"));
    }

    Studio &studio() { return m_running.studio(); }

    // The studio's window under the title: its menu, which opens below the title.
    QString menuUnder(int title)
    {
        return studiotest::windowBelow(studio().pid(), m_running.window(), m_titles.at(title));
    }

    // Clicks the title until its menu shows; the menu's window and its grab.
    void openMenu(int title, const QString &name, QString *menu, QImage *grab)
    {
        const QPoint origin = geometryOf(m_running.window()).topLeft();
        ASSERT_TRUE(clickUntil([&] { return origin + m_titles.at(title).center(); },
            [&] {
                *menu = menuUnder(title);
                return !menu->isEmpty();
            }))
            << "the menu title did not open its menu; " << qPrintable(studio().describe());
        // Grabbed once it has painted its entries.
        ASSERT_TRUE(qovtest::waitUntil([&] {
            *grab = studiotest::grabXWindow(*menu);
            return !grab->isNull() && !entriesIn(*grab).isEmpty();
        })) << "the menu shows no entries";
        keep(*grab, name + QStringLiteral(".png"));
    }

    // Opens the title's menu and clicks its entry (counted from the top, or from the bottom
    // when negative); the click is made again only while the menu still shows.
    void choose(int title, int entry, const QString &name, const std::function<bool()> &done)
    {
        QString menu;
        QImage grab;
        ASSERT_NO_FATAL_FAILURE(openMenu(title, name, &menu, &grab));
        const QList<QRect> entries = entriesIn(grab);
        ASSERT_GT(entries.size(), std::abs(entry)) << "the menu shows too few entries";
        const QRect row = entries.at(entry < 0 ? entries.size() + entry : entry);
        const QPoint at = geometryOf(menu).topLeft() + QPoint(grab.width() / 3, row.center().y());
        ASSERT_TRUE(clickUntil([&] { return at; },
            [&] { return done() || !windowsOf(studio().pid()).contains(menu); }))
            << "the entry was not taken; " << qPrintable(studio().describe());
        ASSERT_TRUE(qovtest::waitUntil(done, 30000))
            << "the entry did not act; " << qPrintable(studio().describe());
    }

    QString browserRecord() const
    {
        return QString::fromUtf8(qovtest::readFile(m_browserRecord)).trimmed();
    }

    QTemporaryDir m_scratch;
    QString m_browserRecord;
    std::unique_ptr<studiotest::BrowserScriptEnv> m_browser;
    std::unique_ptr<ScopedEnv> m_language;
    studiotest::StandinStudio m_running;
    QList<QRect> m_titles;
};

TEST_F(MenuBarProcessTest, EachTitleOfTheTopBarOpensItsOwnMenu)
{
    QStringList menus;
    for (int title = 0; title < m_titles.size(); ++title) {
        QString menu;
        QImage grab;
        ASSERT_NO_FATAL_FAILURE(
            openMenu(title, QStringLiteral("menu_%1").arg(title), &menu, &grab));
        EXPECT_FALSE(menus.contains(menu));
        menus.append(menu);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(qovtest::waitUntil([&] { return menuUnder(title).isEmpty(); }))
            << "Escape did not close the menu of title " << title;
    }
}

TEST_F(MenuBarProcessTest, PreferencesInTheFileMenuShowsTheSettingsOnTheGeneralPage)
{
    QString settings;
    ASSERT_NO_FATAL_FAILURE(choose(0, -1, QStringLiteral("file_menu"), [&] {
        settings = windowTitled(studio().pid(), kSettingsTitle);
        return !settings.isEmpty();
    }));

    // The first of the page buttons, 通用, is the checked one.
    QImage grab;
    QRect checked;
    int stripBottom = -1;
    ASSERT_TRUE(qovtest::waitUntil([&] {
        grab = studiotest::grabXWindow(settings);
        if (grab.isNull())
            return false;
        checked = QRect();
        stripBottom = -1;
        // The page's own rules share the strip's colour: only the first run counts.
        const int middle = grab.width() / 2;
        for (int y = 0; y < grab.height(); ++y) {
            const bool strip = grab.pixelColor(middle, y).rgb() == kTitleStrip.rgb();
            if (strip)
                stripBottom = y;
            else if (stripBottom >= 0)
                break;
        }
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < 200 && x < grab.width(); ++x)
                if (grab.pixelColor(x, y).rgb() == kCheckedPage.rgb())
                    checked |= QRect(x, y, 1, 1);
        return stripBottom >= 0 && checked.height() >= kPageButtonHeight - 4;
    })) << "no checked page button in the settings window";
    keep(grab, QStringLiteral("settings.png"));
    const QRect studioFrame = geometryOf(m_running.window());
    const QRect settingsFrame = geometryOf(settings);
    EXPECT_LE((settingsFrame.center() - studioFrame.center()).manhattanLength(), 4)
        << "the settings window is not centred over the studio window";
    EXPECT_LE(checked.height(), kPageButtonHeight);
    EXPECT_LT(checked.top() - stripBottom, kPageButtonHeight / 2)
        << "the checked page is not the first: top " << checked.top() << ", strip ends at "
        << stripBottom;
}

TEST_F(MenuBarProcessTest, ManualInTheHelpMenuHandsTheBrowserTheChineseManual)
{
    ASSERT_NO_FATAL_FAILURE(choose(
        3, 1, QStringLiteral("help_menu"), [&] { return QFileInfo::exists(m_browserRecord); }));
    EXPECT_EQ(browserRecord().toStdString(),
        m_running.standin().httpsUrl(QStringLiteral("/manual/ch")).toString().toStdString());
}

TEST_F(MenuBarProcessTest, TheExportShortcutOpensTheExportOptions)
{
    const QString window = m_running.window();
    QString options;
    // A key sent before the window takes the keyboard is lost: sent again until it acts.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+r")});
            return qovtest::waitUntil(
                [&] {
                    options = windowTitled(studio().pid(), QStringLiteral("导出音频"));
                    return !options.isEmpty();
                },
                3000);
        },
        30000))
        << "Ctrl+Shift+R opened no export options; " << qPrintable(studio().describe());
}

} // namespace
