/*
 * Saves drawn pictures through SquaredAvatar::save and inspects the files it leaves behind.
 * Pictures come from one temporary folder and results go to another, so a listing of the second
 * shows exactly what a save added. The banded pictures carry the crop check: their centred square
 * is plain green, and a shifted crop picks up red or blue. The remaining tests cover repeated
 * saves with the same time value and input that must yield an empty path and no file.
 */
#include "Feature/Login/Dialogs/UserInfoConfirm/internal/SquaredAvatar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/FileStat.h"
#include "support/TestFiles.h"

namespace {

// A picture whose centred square is green and whose two cut-off ends are red and blue, so a
// crop off the centre shows a colour other than green at the square's edge.
QImage banded(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    const bool portrait = height > width;
    // Width of one cut-off end. 40x60 gives (60 - 40) / 2 = 10, so rows 0 to 9 are red, rows 50 to
    // 59 blue, and the 40 rows between stay green. A square gives 0 and stays wholly green. Use
    // sizes with an even difference, so that the green part is exactly square.
    const int band = (portrait ? height - width : width - height) / 2;
    for (int i = 0; i < band; ++i) {
        for (int j = 0; j < (portrait ? width : height); ++j) {
            if (portrait) {
                image.setPixel(j, i, qRgb(255, 0, 0));
                image.setPixel(j, height - 1 - i, qRgb(0, 0, 255));
            } else {
                image.setPixel(i, j, qRgb(255, 0, 0));
                image.setPixel(width - 1 - i, j, qRgb(0, 0, 255));
            }
        }
    }
    return image;
}

class SquaredAvatarTest : public ::testing::Test
{
protected:
    // The format is passed explicitly, so the name may have any suffix or none. The check is an
    // EXPECT because the ASSERT macros return without a value and can't be used in a function that
    // returns one.
    QString source(const QImage &image, const QString &name, const char *format = "PNG")
    {
        const QString path = m_sources.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QStringList targets() const
    {
        // QDir::System also lists links whose target is gone and special files, which QDir::Files
        // alone would leave out of the count.
        return QDir(m_target.path()).entryList(QDir::Files | QDir::System);
    }

    QTemporaryDir m_sources;
    QTemporaryDir m_target;
};

TEST_F(SquaredAvatarTest, PortraitAndLandscapeBecomeTheirCentredSquareAsOwnerOnlyPng)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        QString file;
        const char *format;
    } cases[] = {
        {"portrait", 40, 60, QStringLiteral("portrait.png"), "PNG"},
        {"landscape", 90, 50, QStringLiteral("landscape.png"), "PNG"},
        {"square", 30, 30, QStringLiteral("square.png"), "PNG"},
        // Written as PNG whatever the source was or was called.
        {"jpeg", 60, 40, QStringLiteral("photo.jpg"), "JPG"},
        {"no suffix", 40, 60, QStringLiteral("picture"), "PNG"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument reappears as the number at the start of the file name, checked below.
        const QString saved = SquaredAvatar::save(
            source(banded(c.width, c.height), c.file, c.format), m_target.path(), 1700000000);
        ASSERT_FALSE(saved.isEmpty());
        const QFileInfo info(saved);
        EXPECT_EQ(info.absolutePath(), QFileInfo(m_target.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("1700000000_t_")))
            << info.fileName().toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".png")));
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(qovtest::modeOf(saved) & 0777, 0600u);
        // The eight bytes every PNG file starts with. They show the real encoding, which the
        // suffix alone would not, above all for the JPEG source.
        EXPECT_EQ(qovtest::readFile(saved).left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

        const QImage square(saved, "PNG");
        const int side = qMin(c.width, c.height);
        // An ASSERT, since the corner reads below rely on this size.
        ASSERT_EQ(square.size(), QSize(side, side));
        // A lossy source keeps its colours only roughly; an off-centre crop would show red
        // or blue at the square's edge.
        for (const QPoint corner : {QPoint(0, 0), QPoint(side - 1, side - 1)}) {
            // Two opposite corners are enough: a crop shifted towards the start puts red at the
            // top left, one shifted towards the end puts blue at the bottom right. For 40x60 the
            // top left corner must come from source row 10, the first green one.
            const QColor colour = square.pixelColor(corner);
            EXPECT_GT(colour.green(), colour.red() + 100);
            EXPECT_GT(colour.green(), colour.blue() + 100);
        }
    }
}

TEST_F(SquaredAvatarTest, EveryPickGetsANewFileAndLeavesOthersAlone)
{
    const QString picture = source(banded(40, 60), QStringLiteral("me.png"));
    // Someone else's file with the plain name, and a link of that kind, are never written.
    const QString foreign = m_target.filePath(QStringLiteral("1700000000_t.png"));
    ASSERT_TRUE(qovtest::writeFile(foreign, "foreign"));
    const QString victim = m_sources.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(qovtest::writeFile(victim, "victim"));
    ASSERT_TRUE(QFile::link(victim, m_target.filePath(QStringLiteral("1700000000_t_link.png"))));

    // Both saves get the same picture, folder and time value, so none of these can be what tells
    // the two names apart.
    const QString first = SquaredAvatar::save(picture, m_target.path(), 1700000000);
    const QString second = SquaredAvatar::save(picture, m_target.path(), 1700000000);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(qovtest::readFile(foreign), "foreign");
    // Read at the link's target, because writing through the link would have changed this file and
    // not the link itself.
    EXPECT_EQ(qovtest::readFile(victim), "victim");
    // The foreign file, the link and the two saved pictures. A leftover work file would make it
    // five.
    EXPECT_EQ(targets().size(), 4);
}

TEST_F(SquaredAvatarTest, WhatDoesNotReadOrCannotBeWrittenLeavesNothing)
{
    // The suffix promises a PNG but the content is text, so the refusal has to come from reading
    // the picture.
    const QString text = m_sources.filePath(QStringLiteral("notes.png"));
    ASSERT_TRUE(qovtest::writeFile(text, "not a picture"));
    EXPECT_TRUE(SquaredAvatar::save(text, m_target.path(), 1).isEmpty());
    EXPECT_TRUE(SquaredAvatar::save(QString(), m_target.path(), 1).isEmpty());
    const QString picture = source(banded(40, 60), QStringLiteral("me.png"));
    // Here the picture reads well and the target folder does not exist, so it is the writing that
    // fails.
    EXPECT_TRUE(
        SquaredAvatar::save(picture, m_target.filePath(QStringLiteral("missing")), 1).isEmpty());
    EXPECT_TRUE(targets().isEmpty());
}

} // namespace
