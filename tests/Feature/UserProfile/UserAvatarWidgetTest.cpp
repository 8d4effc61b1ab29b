#include "Feature/UserProfile/UserAvatarWidget.h"

#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "support/ChildTest.h"
#include "support/QtWaiters.h"

namespace {

bool writeImage(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

QImage grabbed(UserAvatarWidget &widget)
{
    return widget.grab().toImage();
}

// Logical (x, y) of a grab made at any ratio.
QColor at(const QImage &image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

void expectNear(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << qPrintable(actual.name());
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << qPrintable(actual.name());
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << qPrintable(actual.name());
}

} // namespace

TEST(UserAvatarWidgetTest, TheAvatarSitsRoundOnAWhiteDisc)
{
    QTemporaryDir dir;
    const QString landscape = dir.filePath("landscape.png");
    ASSERT_TRUE(writeImage(landscape, {300, 200}, QColor(200, 30, 40)));
    const QString notAnImage = dir.filePath("broken.png");
    QFile broken(notAnImage);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // 4 KB on disk, 125 MB once drawn: refused by its header like an unreadable file.
    const QString huge = dir.filePath("huge.png");
    QImage square(5600, 5600, QImage::Format_Mono);
    square.fill(0);
    ASSERT_TRUE(square.save(huge, "PNG"));

    const struct
    {
        const char *name;
        bool given;
        QString path;
        QColor centre;
        QString stored;
    } cases[] = {
        {"never given a path", false, {}, QColor(0x9B, 0x9E, 0xAA),
            UserAvatarWidget::kDefaultAvatar},
        {"empty path", true, {}, QColor(0x9B, 0x9E, 0xAA), UserAvatarWidget::kDefaultAvatar},
        {"landscape picture", true, landscape, QColor(200, 30, 40), landscape},
        {"unreadable file", true, notAnImage, Qt::white, notAnImage},
        {"picture larger than an avatar", true, huge, Qt::white, huge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UserAvatarWidget widget;
        widget.resize(196, 196);
        if (c.given)
            widget.updateImg(c.path);
        const QImage image = grabbed(widget);
        EXPECT_EQ(widget.imagePath(), c.stored);
        expectNear(at(image, 98, 98), c.centre);
        // The disc's rim outside the avatar.
        expectNear(at(image, 98, 1), Qt::white);
        // The square avatar is clipped round: the disc shows where its corner would be.
        expectNear(at(image, 166, 166), Qt::white, 10);
    }
}

TEST(UserAvatarWidgetTest, TheMaskDarkensTheAvatarAndEverySetIsSignalled)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("red.png");
    ASSERT_TRUE(writeImage(picture, {100, 100}, QColor(200, 0, 0)));
    UserAvatarWidget widget;
    widget.resize(196, 196);
    widget.updateImg(picture);
    QSignalSpy changed(&widget, &UserAvatarWidget::hasMaskChanged);

    widget.setHasMask(true);
    widget.setHasMask(true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(widget.hasMask());
    const QColor masked = at(grabbed(widget), 98, 98);
    EXPECT_NEAR(masked.red(), 100, 6);

    widget.setHasMask(false);
    EXPECT_EQ(changed.count(), 3);
    expectNear(at(grabbed(widget), 98, 98), QColor(200, 0, 0));
}

// A second screen of ratio 2 needs a platform configured for it: a process of its own.
TEST(UserAvatarWidgetTest, AnotherPixelRatioRemakesThePictureFromItsPath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
        QStringLiteral("offscreen:configfile=%1/Base/Utils/Screen/screens.json")
            .arg(QLatin1String(QOV_TEST_FIXTURES_DIR)));
    const qovtest::ChildRun child = qovtest::runTestInChild(
        QStringLiteral("UserAvatarWidgetChild.DISABLED_RatioChange"), environment, 60000, true);
    EXPECT_TRUE(child.finished && child.exitCode == 0) << child.standardOutput.constData();
}

TEST(UserAvatarWidgetChild, DISABLED_RatioChange)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("avatar.png");
    ASSERT_TRUE(writeImage(picture, {100, 100}, QColor(200, 0, 0)));
    UserAvatarWidget widget;
    widget.resize(196, 196);
    widget.move(100, 100); // "Left", ratio 1
    widget.show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return widget.devicePixelRatioF() == 1.0; }));
    widget.updateImg(picture);
    expectNear(at(grabbed(widget), 98, 98), QColor(200, 0, 0));

    // Painting again on the same screen keeps the picture made before.
    ASSERT_TRUE(writeImage(picture, {100, 100}, QColor(0, 0, 200)));
    expectNear(at(grabbed(widget), 98, 98), QColor(200, 0, 0));

    widget.move(2100, 100); // "Right", ratio 2
    ASSERT_TRUE(qovtest::waitUntil([&] { return widget.devicePixelRatioF() == 2.0; }));
    const QImage sharp = grabbed(widget);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.size(), QSize(392, 392));
    expectNear(at(sharp, 98, 98), QColor(0, 0, 200));
    expectNear(at(sharp, 98, 1), Qt::white);
}
