/*
 * Loads the font variants through FontPlugin, from the installed Noto CJK files or from a
 * temporary folder, and checks the return value, the log lines and the families Qt resolves. The
 * log capture is created before the load, because the result of each variant is read from its
 * messages. Both failure tests build a folder where only the regular file is usable, so four of
 * the eight variants load and four fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include "Component/Plugin/Font/FontPlugin.h"
#include "support/LogCapture.h"

namespace {

// Counts lines, not occurrences: a line that holds the text twice still adds one.
int countContaining(const QStringList &lines, const QString &text)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(text) ? 1 : 0;
    return count;
}

QString systemFont(const char *fileName)
{
    return QDir(FontPlugin::fontFolderPath()).absoluteFilePath(QString::fromLatin1(fileName));
}

} // namespace

class FontPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fonts come with the package fonts-noto-cjk, which the setup installs.
        ASSERT_TRUE(QFile::exists(systemFont("NotoSansCJK-Regular.ttc")))
            << "fonts-noto-cjk is not installed";
        ASSERT_TRUE(QFile::exists(systemFont("NotoSansCJK-Bold.ttc")));
    }
};

TEST_F(FontPluginTest, AllEightVariantsLoadAndTheirFamiliesResolveToLoadedFonts)
{
    FontPlugin plugin;
    LogCapture log;
    EXPECT_TRUE(plugin.loadFontResource());
    EXPECT_EQ(countContaining(log.messages(QtInfoMsg), "Loaded"), 8);
    EXPECT_EQ(log.count(QtCriticalMsg), 0);

    struct Case
    {
        const char *family;
        const char *resolved;
    };
    const Case cases[] = {
        {"Sarasa UI SC", "Noto Sans CJK SC"},
        {"Sarasa UI J", "Noto Sans CJK JP"},
        {"Sarasa AUI SC", "Noto Sans CJK SC"},
        {"Sarasa AUI J", "Noto Sans CJK JP"},
    };
    // QFontInfo reports the font that was really matched, not the name asked for. A family that
    // does not lead to a loaded font would therefore show here as some other name.
    for (const Case &c : cases) {
        QFont regular(QString::fromLatin1(c.family));
        EXPECT_EQ(QFontInfo(regular).family(), c.resolved) << c.family;
        // A size of -1 leaves the point size at Qt's default, so only the weight differs from the
        // regular font.
        QFont bold(QString::fromLatin1(c.family), -1, QFont::Bold);
        EXPECT_EQ(QFontInfo(bold).family(), c.resolved) << c.family;
        EXPECT_GE(QFontInfo(bold).weight(), int(QFont::Bold)) << c.family;
    }
    // The interface font of the localisation: its family first, then the system's.
    QFont interfaceFont;
    interfaceFont.setFamilies({"Sarasa AUI J", "Sans Serif"});
    EXPECT_EQ(QFontInfo(interfaceFont).family(), "Noto Sans CJK JP");
}

TEST_F(FontPluginTest, AMissingFileCostsOnlyItsVariants)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::link(
        systemFont("NotoSansCJK-Regular.ttc"), folder.filePath("NotoSansCJK-Regular.ttc")));

    FontPlugin plugin;
    LogCapture log;
    EXPECT_FALSE(plugin.loadFontResource(folder.path()));
    EXPECT_EQ(countContaining(log.messages(QtInfoMsg), "Loaded"), 4);
    EXPECT_EQ(
        countContaining(log.messages(QtCriticalMsg), "failed due to missing font resource. path:"),
        4);
}

TEST_F(FontPluginTest, AnUnreadableFontFileIsReportedAndTheOthersStillLoad)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::link(
        systemFont("NotoSansCJK-Regular.ttc"), folder.filePath("NotoSansCJK-Regular.ttc")));
    // This file exists but holds no font data, so the load gets past the check for a missing file
    // and fails at addApplicationFont(), with a different message.
    QFile broken(folder.filePath("NotoSansCJK-Bold.ttc"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();

    FontPlugin plugin;
    LogCapture log;
    EXPECT_FALSE(plugin.loadFontResource(folder.path()));
    EXPECT_EQ(countContaining(log.messages(QtInfoMsg), "Loaded"), 4);
    EXPECT_EQ(countContaining(log.messages(QtCriticalMsg),
                  "failed. addApplicationFont() returning invalid id. path: "),
        4);
}
