#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"
#include "support/PointerEvents.h"

namespace singerlib_test {
namespace {

QLabel *child(const SingerTitleButton &bar, const char *name)
{
    return bar.findChild<QLabel *>(QString::fromLatin1(name));
}

TEST(SingerTitleButtonTest, CountsAndTheNewMark)
{
    SingerTitleButton bar(false);
    bar.setName(QStringLiteral("官方歌手"));
    bar.setCount(12);
    EXPECT_EQ(child(bar, "name")->text(), QStringLiteral("官方歌手"));
    EXPECT_EQ(child(bar, "count")->text(), "12");
    EXPECT_TRUE(child(bar, "newCount")->isHidden());
    EXPECT_TRUE(bar.findChild<QWidget *>("subline")->isHidden());
    EXPECT_EQ(bar.height(), 32);

    bar.setNewCount(3);
    EXPECT_FALSE(child(bar, "newCount")->isHidden());
    EXPECT_EQ(child(bar, "newCount")->text(), "NEW 3");
    bar.setNewCount(0);
    EXPECT_TRUE(child(bar, "newCount")->isHidden());

    SingerTitleButton sub(true);
    EXPECT_FALSE(sub.findChild<QWidget *>("subline")->isHidden());
}

TEST(SingerTitleButtonTest, ANameTooLongIsElidedSoTheCountsShow)
{
    const QString name = QStringLiteral("コラボレーションシンガー");
    const struct
    {
        const char *name;
        int width;
        bool elided;
    } cases[] = {{"wide", 400, false}, {"narrow", 150, true}};
    for (const auto &c : cases) {
        SingerTitleButton bar(true);
        bar.setName(name);
        bar.setCount(1);
        bar.setNewCount(2);
        bar.resize(c.width, 32);
        bar.show();
        QLabel *shown = child(bar, "name");
        EXPECT_EQ(shown->text() != name, c.elided) << c.name;
        EXPECT_EQ(shown->toolTip(), c.elided ? name : QString()) << c.name;
        // Name and counts each within the bar, the name's text within the name.
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width()) << c.name;
        for (const char *part : {"count", "newCount"})
            EXPECT_LE(child(bar, part)->geometry().right(), bar.width() - 1) << c.name << part;
    }
}

TEST(SingerTitleButtonTest, EachReleaseTogglesAndThePressDimsTheName)
{
    SingerTitleButton bar(false);
    bar.resize(240, 32);
    QSignalSpy expanded(&bar, &SingerTitleButton::expandStateChanged);
    QLabel *name = child(bar, "name");

    for (bool expect : {false, true}) {
        qovtest::sendMouse(
            &bar, QEvent::MouseButtonPress, {20, 16}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(name->styleSheet(), "color: rgba(255, 255, 255, 76);font-size: 13px;");
        // Released outside the bar: it toggles all the same.
        qovtest::sendMouse(
            &bar, QEvent::MouseButtonRelease, {500, 90}, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(name->styleSheet(), "color: rgb(255, 255, 255);font-size: 13px;");
        EXPECT_EQ(bar.isExpand(), expect);
    }
    ASSERT_EQ(expanded.size(), 2);
    EXPECT_FALSE(expanded.at(0).at(0).toBool());
    EXPECT_TRUE(expanded.at(1).at(0).toBool());

    // Told the state it already has, it reports it again: the section follows either way.
    bar.setExpand(true);
    EXPECT_EQ(expanded.size(), 3);
}

TEST(SingerTitleButtonTest, TheGroundShowsTheFoldState)
{
    SingerTitleButton bar(false);
    bar.resize(240, 32);
    const auto paint = [&bar] {
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::red);
        bar.render(&image);
        return image;
    };
    // Right of the labels, where only the ground shows.
    QImage image = paint();
    EXPECT_EQ(image.pixelColor(230, 10), QColor(41, 44, 50));
    EXPECT_EQ(image.pixelColor(230, 31), QColor(52, 55, 64));
    EXPECT_EQ(image.pixelColor(0, 31), QColor(52, 55, 64));
    bar.setExpand(false);
    image = paint();
    EXPECT_EQ(image.pixelColor(230, 10), QColor(32, 34, 38));
    EXPECT_EQ(image.pixelColor(230, 31), QColor(52, 55, 64));
}

} // namespace
} // namespace singerlib_test
