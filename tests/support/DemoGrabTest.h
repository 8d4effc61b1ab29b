#pragma once

// The fixture of the demos' visual checks: one demo per test suite, its window grabbed once and
// saved for a human to look at, and the grab's pixels read at logical window positions scaled
// by its device pixel ratio; checks that grab more than once save each grab the same way.
// GUI thread only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "support/ColourProbe.h"
#include "support/TempHome.h"

namespace qovtest {

struct SavedGrab
{
    QString pngPath;
    bool saved = false;
};

// Saves a grab into <folder>/<stem>.png, with the layout as <stem>.json when there is one.
// The folder is the environment variable's, else folderName in the current folder.
inline SavedGrab saveDemoGrab(const QPixmap &grab, const char *folderVariable,
    const QString &folderName, const QString &stem,
    const std::optional<QJsonObject> &layout = std::nullopt)
{
    QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty())
        folder = QDir::current().filePath(folderName);
    SavedGrab out;
    out.pngPath = QDir(folder).filePath(stem + QStringLiteral(".png"));
    out.saved = QDir().mkpath(folder) && grab.save(out.pngPath, "PNG");
    if (out.saved && layout) {
        QFile json(QDir(folder).filePath(stem + QStringLiteral(".json")));
        out.saved = json.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && json.write(QJsonDocument(*layout).toJson()) > 0;
    }
    return out;
}

// One grab kept for probing: its pixels read at logical positions scaled by its device pixel
// ratio.
struct DemoShot
{
    QImage image;
    double ratio = 1;

    // The device pixel in which the logical pixel's centre lies.
    QColor at(double x, double y) const
    {
        return image.pixelColor(
            int(std::floor((x + 0.5) * ratio)), int(std::floor((y + 0.5) * ratio)));
    }

    // The smallest channel distance to colour of the device pixels inside the logical rect.
    int nearest(const QRectF &rect, const QColor &colour) const
    {
        int best = 255;
        const QRect device = QRectF(rect.topLeft() * ratio, rect.size() * ratio)
                                 .toAlignedRect()
                                 .intersected(image.rect());
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x)
                best = std::min(best, channelDistance(image.pixelColor(x, y), colour));
        }
        return best;
    }

    // Device pixels inside the logical rect that stand out from the background: glyphs or
    // an icon.
    int marked(const QRectF &rect, const QColor &background, int threshold = 60) const
    {
        int count = 0;
        const QRect device = QRectF(rect.topLeft() * ratio, rect.size() * ratio)
                                 .toAlignedRect()
                                 .intersected(image.rect());
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x)
                count += channelDistance(image.pixelColor(x, y), background) > threshold;
        }
        return count;
    }
};

inline void expectColour(const DemoShot &shot, const QPointF &at, const QColor &expected,
    const char *what, int tolerance = 3)
{
    const QColor found = shot.at(at.x(), at.y());
    EXPECT_LE(channelDistance(found, expected), tolerance)
        << what << " at (" << at.x() << ", " << at.y() << "): " << found.name().toStdString()
        << " instead of " << expected.name().toStdString();
}

// One demo for the whole suite, made in a temporary home. Base: ::testing::Test or a
// parameterised test.
template <class Demo, class Base = ::testing::Test>
class DemoSuiteTest : public Base
{
protected:
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<Demo>();
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<Demo> s_demo;
};

// Keeps the grab for probing, saved by saveDemoGrab as stem + the platform's stem, with the
// layout when there is one; an empty shot for a null grab.
inline DemoShot keepDemoGrab(const QPixmap &grab, const char *folderVariable,
    const QString &folderName, const QString &stem, const QJsonObject &layout = {})
{
    DemoShot shot;
    if (grab.isNull())
        return shot;
    shot.ratio = grab.devicePixelRatio();
    shot.image = grab.toImage().convertToFormat(QImage::Format_RGB32);
    saveDemoGrab(grab, folderVariable, folderName, stem + grabFileStem(shot.ratio),
        layout.isEmpty() ? std::nullopt : std::optional(layout));
    return shot;
}

// Demo: shows a window of Demo::kWindowWidth x kWindowHeight, with show(), window() and a
// layout() of Demo::Layout.
template <class Demo>
class DemoGrabTest : public ::testing::Test
{
protected:
    using Layout = typename Demo::Layout;

    // Makes and shows the demo, keeps its layout and grabs its window, saved by saveDemoGrab
    // under the platform's stem, with the layout when layoutJson is given.
    static void grabDemo(const char *folderVariable, const QString &folderName,
        const std::function<QJsonObject(const Layout &)> &layoutJson = {})
    {
        s_demo = std::make_unique<Demo>();
        s_demo->show();
        s_layout = s_demo->layout();
        const QPixmap grab = s_demo->window()->grab();
        s_ratio = grab.devicePixelRatio();
        s_image = grab.toImage().convertToFormat(QImage::Format_RGB32);
        const SavedGrab saved = saveDemoGrab(grab, folderVariable, folderName,
            grabFileStem(s_ratio), layoutJson ? std::optional(layoutJson(s_layout)) : std::nullopt);
        s_pngPath = saved.pngPath;
        s_saved = saved.saved;
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_image = QImage();
    }

    // The grab was saved and is as large as the window at its ratio, and a run at a fractional
    // scale really is one (else its checks prove nothing new).
    static void expectGrabOfTheWholeWindow()
    {
        EXPECT_TRUE(s_saved) << "could not write " << s_pngPath.toStdString();
        EXPECT_EQ(s_image.width(), int(std::lround(Demo::kWindowWidth * s_ratio)));
        EXPECT_EQ(s_image.height(), int(std::lround(Demo::kWindowHeight * s_ratio)));
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("1.5")) {
            EXPECT_DOUBLE_EQ(s_ratio, 1.5);
        }
    }

    // Device pixel of a logical coordinate.
    static int dev(double logical) { return int(std::floor(logical * s_ratio)); }
    // The device pixel in which a logical pixel's centre lies.
    static int devCentre(double logical) { return dev(logical + 0.5); }

    // Transparent outside the grab.
    static QColor pixel(int x, int y)
    {
        if (x < 0 || y < 0 || x >= s_image.width() || y >= s_image.height())
            return QColor(Qt::transparent);
        return s_image.pixelColor(x, y);
    }
    static QColor at(double lx, double ly) { return pixel(devCentre(lx), devCentre(ly)); }

    static inline std::unique_ptr<Demo> s_demo;
    static inline Layout s_layout;
    static inline QImage s_image;
    static inline double s_ratio = 1;
    static inline QString s_pngPath;
    static inline bool s_saved = false;
};

// Demo: a dialog shown at a position, with show(x, y), dialog() and a layout() of
// Demo::Layout; the suite runs in a temporary home. Its grab is saved as <stem>_<platform>.
template <class Demo>
class DialogGrabTest : public ::testing::Test
{
protected:
    using Layout = typename Demo::Layout;

    static void grabDialog(const QString &stem)
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<Demo>();
        s_demo->show(40, 40);
        s_exposed = QTest::qWaitForWindowExposed(s_demo->dialog());
        s_layout = s_demo->layout();
        const QPixmap pixmap = s_demo->dialog()->grab();
        s_ratio = pixmap.devicePixelRatio();
        s_saved = saveDemoGrab(pixmap, "QOV_SHELL_DEMO_DIR", QStringLiteral("shell_demo"),
            stem + QLatin1Char('_') + grabFileStem(s_ratio))
                      .saved;
        s_image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    static QColor at(double x, double y)
    {
        return s_image.pixelColor(int(std::floor(x * s_ratio)), int(std::floor(y * s_ratio)));
    }

    static void expectColour(double x, double y, const QColor &expected, int tolerance = 3)
    {
        const QColor found = at(x, y);
        EXPECT_LE(channelDistance(found, expected), tolerance)
            << "at (" << x << ", " << y << "): " << found.name().toStdString() << " instead of "
            << expected.name().toStdString();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<Demo> s_demo;
    static inline Layout s_layout;
    static inline QImage s_image;
    static inline bool s_exposed = false;
    static inline bool s_saved = false;
    static inline double s_ratio = 1;
};

} // namespace qovtest
