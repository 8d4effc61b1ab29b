// The pattern-edit toolbar's visual check: the demo's toolbar, key column and column controls
// are grabbed, saved for a human to look at (<build>/patterntoolbar_demo/<platform>_<shot>.png)
// and probed: the colour strip, the tool in use, the grid and language texts, the C labels,
// the scale rows with the hovered C4 and the dimmed bands outside 40 to 90. Positions are
// logical pixels of each shot, read at the grab's device pixel ratio.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolNoteControls.h"
#include "PatternToolbarDemo.h"
#include "support/ColourProbe.h"

namespace {

using Demo = PatternToolbarDemo;

const QColor kAccent(0x90, 0x87, 0xF6);
const QColor kKeyDark(0x1A, 0x1B, 0x1F);

struct Grab
{
    QImage image;
    double ratio = 1;
    QString path;
    bool saved = false;
};

std::string name(const QColor &c)
{
    return c.name().toStdString();
}

bool isWhiteText(const QColor &c)
{
    return std::min({c.red(), c.green(), c.blue()}) >= 200;
}

class PatternToolbarDemoVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_demo = std::make_unique<Demo>();
        s_followed = s_demo->show();
        s_layout = s_demo->layout();
        QString folder = qEnvironmentVariable("QOV_PATTERNTOOLBAR_DEMO_DIR");
        if (folder.isEmpty())
            folder = QDir::current().filePath(QStringLiteral("patterntoolbar_demo"));
        QDir().mkpath(folder);
        for (const Demo::Shot shot : {Demo::ToolbarShot, Demo::KeysShot, Demo::ControlsShot}) {
            Grab &g = s_grabs[shot];
            const QPixmap pixmap = s_demo->grab(shot);
            g.ratio = pixmap.devicePixelRatio();
            g.image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
            g.path = QDir(folder).filePath(qovtest::grabFileStem(g.ratio) + QLatin1Char('_')
                + Demo::shotName(shot) + QStringLiteral(".png"));
            g.saved = pixmap.save(g.path, "PNG");
        }
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        for (Grab &g : s_grabs)
            g = Grab();
    }

    // The colour at a logical point of a shot (the device pixel that holds its centre).
    static QColor at(Demo::Shot shot, double x, double y)
    {
        const Grab &g = s_grabs[shot];
        const int dx = int(std::floor((x + 0.5) * g.ratio));
        const int dy = int(std::floor((y + 0.5) * g.ratio));
        if (dx < 0 || dy < 0 || dx >= g.image.width() || dy >= g.image.height())
            return QColor(Qt::transparent);
        return g.image.pixelColor(dx, dy);
    }

    // Device pixels of a logical rectangle of a shot that pass the test.
    static int count(Demo::Shot shot, const QRectF &r, const std::function<bool(QColor)> &pass)
    {
        const Grab &g = s_grabs[shot];
        const QRect dev = QRectF(r.x() * g.ratio, r.y() * g.ratio, r.width() * g.ratio,
            r.height() * g.ratio).toAlignedRect() & g.image.rect();
        int n = 0;
        for (int y = dev.top(); y <= dev.bottom(); ++y)
            for (int x = dev.left(); x <= dev.right(); ++x)
                n += pass(g.image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }

    static double area(Demo::Shot shot, const QRectF &r)
    {
        return r.width() * r.height() * s_grabs[shot].ratio * s_grabs[shot].ratio;
    }

    // The vertical centre of a row in the keys shot.
    static double rowCentre(int row)
    {
        return s_demo->rowBottomY(row) - s_layout.rowHeight / 2;
    }

    static std::unique_ptr<Demo> s_demo;
    static bool s_followed;
    static Demo::Layout s_layout;
    static Grab s_grabs[3];
};

std::unique_ptr<Demo> PatternToolbarDemoVisualTest::s_demo;
bool PatternToolbarDemoVisualTest::s_followed = false;
Demo::Layout PatternToolbarDemoVisualTest::s_layout;
Grab PatternToolbarDemoVisualTest::s_grabs[3];

} // namespace

TEST_F(PatternToolbarDemoVisualTest, GrabsAreSavedForALook)
{
    for (const Grab &g : s_grabs) {
        EXPECT_FALSE(g.image.isNull());
        EXPECT_TRUE(g.saved) << g.path.toStdString();
    }
    std::printf("  %s\n", qPrintable(s_demo->describe()));
}

TEST_F(PatternToolbarDemoVisualTest, ColourStripShowsTheTrackColour)
{
    const QRect strip = s_layout.colourStrip;
    ASSERT_FALSE(strip.isEmpty());
    const QColor c = at(Demo::ToolbarShot, strip.center().x(), strip.center().y());
    EXPECT_LE(qovtest::channelDistance(c, s_layout.trackColour), 6)
        << name(c) << " vs " << name(s_layout.trackColour);
}

TEST_F(PatternToolbarDemoVisualTest, TheToolInUseIsTheAccentCell)
{
    const PatternEditToolbar::Ui &ui = s_demo->toolbar()->form();
    ASSERT_TRUE(ui.mouseBtn);
    EXPECT_EQ(s_demo->toolbar()->currentMouseButton(),
        static_cast<PatternToolBaseControl *>(ui.mouseBtn));
    const auto accent = [](QColor c) { return qovtest::channelDistance(c, kAccent) <= 12; };
    const QRectF checked = s_layout.checkedTool;
    ASSERT_FALSE(checked.isEmpty());
    EXPECT_GE(count(Demo::ToolbarShot, checked, accent), 0.25 * area(Demo::ToolbarShot, checked));
    // An idle neighbour has none of it.
    const QRectF idle(QRect(ui.notePenBtn->mapTo(s_demo->toolbar(), QPoint(0, 0)),
        ui.notePenBtn->size()));
    EXPECT_LE(count(Demo::ToolbarShot, idle, accent), 0.02 * area(Demo::ToolbarShot, idle));
}

TEST_F(PatternToolbarDemoVisualTest, GridAndLanguageShowTheirTexts)
{
    EXPECT_EQ(s_layout.gridText, QStringLiteral("4"));
    EXPECT_EQ(s_layout.langText, QStringLiteral("中"));
    const PatternEditToolbar::Ui &ui = s_demo->toolbar()->form();
    const QLabel *value = ui.spbWidget
        ? ui.spbWidget->findChild<QLabel *>(QStringLiteral("spbValueLabel"))
        : nullptr;
    const QLabel *lang = ui.noteLangWid
        ? ui.noteLangWid->findChild<QLabel *>(QStringLiteral("langLabel"))
        : nullptr;
    for (const QLabel *label : {value, lang}) {
        ASSERT_TRUE(label);
        const QRectF r(QRect(label->mapTo(s_demo->toolbar(), QPoint(0, 0)), label->size()));
        EXPECT_GE(count(Demo::ToolbarShot, r, isWhiteText), 3)
            << label->objectName().toStdString() << " shows no text";
    }
}

TEST_F(PatternToolbarDemoVisualTest, ScaleIsOnAndC4IsHovered)
{
    EXPECT_TRUE(s_followed) << "the scale switch did not reach the key column";
    EXPECT_TRUE(s_layout.scaleOn);
    EXPECT_TRUE(s_demo->view()->foldControl()->isMusicalScaleOn());
    EXPECT_EQ(s_layout.hoverPitch, Demo::kHoverPitch);
    EXPECT_NEAR(s_layout.rowHeight, 13, 0.01);

    // The hovered tonic: its key colour under the track colour at half strength.
    const QColor hovered = at(Demo::KeysShot, 50, rowCentre(60));
    const QColor expected = qovtest::over(s_layout.trackColour, 0.5, Qt::white);
    EXPECT_LE(qovtest::channelDistance(hovered, expected), 10)
        << name(hovered) << " vs " << name(expected);
    // A scale tone gets the stripe at the right edge; a tone outside the scale does not.
    const QColor stripe = at(Demo::KeysShot, 79.5, rowCentre(62));
    EXPECT_LE(qovtest::channelDistance(stripe, s_layout.trackColour), 10) << name(stripe);
    const QColor noStripe = at(Demo::KeysShot, 79.5, rowCentre(66));
    EXPECT_LE(qovtest::channelDistance(noStripe, kKeyDark), 10) << name(noStripe);
}

TEST_F(PatternToolbarDemoVisualTest, COctavesAndTheHoveredKeyAreLabelled)
{
    const double strip = 28;
    const double line = s_demo->rowBottomY(60);
    const QRectF c4(0, line - s_layout.rowHeight, strip, s_layout.rowHeight);
    EXPECT_GE(count(Demo::KeysShot, c4, isWhiteText), 3) << "no C4 label";
    // D4 is neither a C nor hovered: no label.
    const double d4 = s_demo->rowBottomY(62);
    const QRectF none(0, d4 - s_layout.rowHeight + 1, strip, s_layout.rowHeight - 2);
    EXPECT_EQ(count(Demo::KeysShot, none, isWhiteText), 0) << "a label on D4";
}

TEST_F(PatternToolbarDemoVisualTest, RowsOutside40To90AreDimmed)
{
    const QColor bright = Qt::white;
    const QColor dim = qovtest::over(Qt::black, 0.3, Qt::white);
    struct Probe
    {
        int row;
        QColor expected;
    };
    // White-key rows, probed left of the stripe.
    const Probe probes[] = {{38, dim}, {41, bright}, {64, bright}, {89, bright}, {91, dim},
        {93, dim}};
    for (const Probe &p : probes) {
        SCOPED_TRACE(p.row);
        const QColor c = at(Demo::KeysShot, 50, rowCentre(p.row));
        EXPECT_LE(qovtest::channelDistance(c, p.expected), 8)
            << name(c) << " vs " << name(p.expected);
    }
}
