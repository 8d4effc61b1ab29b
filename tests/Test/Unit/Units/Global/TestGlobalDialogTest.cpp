// The older developer switch panel: its toggles and duration field over the switch set, the
// frame-rate meter, the unit that opens it, its buttons and its tempo job on the stand-in.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/TempoDetect/TempoDetectStandinFixture.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "Test/Unit/Units/Global/FPSWidget.h"
#include "Test/Unit/Units/Global/TestGlobalDialog.h"
#include "Test/Unit/Units/Global/TestGlobalUnit.h"
#include "support/LogCapture.h"
#include "support/FakeBridgePlugin.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// One row per switch: the toggle's label with the getter and setter as member pointers, so a loop
// can run the same check over every switch, as in (configs.*s.set)(on).
struct Switch
{
    const char *text;
    bool (TestConfigs::*get)() const;
    void (TestConfigs::*set)(bool);
};

// The texts are matched against the toggles letter for letter, so a label changed in the dialog
// has to be changed here too.
const Switch kSwitches[] = {
    {"动画", &TestConfigs::animation, &TestConfigs::setAnimation},
    {"抗锯齿", &TestConfigs::antiAliasing, &TestConfigs::setAntiAliasing},
    {"显示pitch", &TestConfigs::showPitch, &TestConfigs::setShowPitch},
    {"显示note", &TestConfigs::showNote, &TestConfigs::setShowNote},
    {"显示背景", &TestConfigs::showBack, &TestConfigs::setShowBack},
    {"读取波形数据", &TestConfigs::calculateWaveform, &TestConfigs::setCalculateWaveform},
    {"绘制波形", &TestConfigs::drawWaveform, &TestConfigs::setDrawWaveform},
    {"展开动画曲线", &TestConfigs::mixAnimation, &TestConfigs::setMixAnimation},
};

// Returns the first descendant of type W with exactly this text, or null if there is none. The
// root itself is not looked at, and a second widget with the same text would go unnoticed.
template <class W> W *byText(QWidget *root, const QString &text)
{
    for (W *widget : root->findChildren<W *>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

class TestGlobalDialogTest : public ::testing::Test
{
protected:
    // The dialog goes first, so none is left open while the manager replaces its set. The reset
    // keeps changes to the shared manager from leaking into the next test.
    void TearDown() override
    {
        dialog.reset();
        TestManager::instance()->resetConfigs();
    }

    // The fixture owns the dialog, so deletion on close is turned off; otherwise closing it would
    // delete it a second time. The set is not owned: one that is local to a test body dies before
    // TearDown removes the dialog, so the dialog must cope with losing it.
    TestGlobalDialog *open(TestConfigs *configs)
    {
        dialog.reset(new TestGlobalDialog(configs));
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        return dialog.get();
    }

    // Reads through the dialog pointer, so open() has to run first.
    QLineEdit *durationEdit() const
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("mixAnimationTimeEdit"));
    }

    std::unique_ptr<TestGlobalDialog> dialog;
};

} // namespace

TEST_F(TestGlobalDialogTest, TogglesShowTheSwitchesAndPresettingCallsEachSetterOfAnOnSwitchOnce)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        TestConfigs configs;
        for (const Switch &s : kSwitches)
            (configs.*s.set)(on);
        // Created between the presetting and open(), so the counts hold only what building the
        // dialog causes. The switch is already on when its signal comes, which means the setter
        // signals for an equal value too and the spy counts calls, not changes.
        QSignalSpy antiAliasing(&configs, &TestConfigs::antiAliasingChanged);
        QSignalSpy animation(&configs, &TestConfigs::animationChanged);

        open(&configs);
        // A toggle starts off, so only a switch that is on is set again, and then once.
        EXPECT_EQ(antiAliasing.count(), on ? 1 : 0);
        EXPECT_EQ(animation.count(), on ? 1 : 0);
        for (const Switch &s : kSwitches) {
            SCOPED_TRACE(s.text);
            ColorToggle *toggle = byText<ColorToggle>(dialog.get(), QString::fromUtf8(s.text));
            ASSERT_NE(toggle, nullptr);
            EXPECT_EQ(toggle->isChecked(), on);
            EXPECT_EQ((configs.*s.get)(), on);
        }
        // Removes the dialog while this round's set is still alive.
        dialog.reset();
    }
}

TEST_F(TestGlobalDialogTest, EachToggleSetsItsOwnSwitchOnly)
{
    TestConfigs configs;
    open(&configs);
    // Relies on a new set having every switch on: after one toggle goes off, its own switch must
    // read false and the other seven true. Both loops take the table rows by reference, so
    // comparing addresses tells whether it is the same row.
    for (const Switch &s : kSwitches) {
        SCOPED_TRACE(s.text);
        byText<ColorToggle>(dialog.get(), QString::fromUtf8(s.text))->setChecked(false);
        for (const Switch &other : kSwitches)
            EXPECT_EQ((configs.*other.get)(), &other != &s) << other.text;
        // Turned on again so that the next round also starts with every switch on.
        byText<ColorToggle>(dialog.get(), QString::fromUtf8(s.text))->setChecked(true);
    }
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// The views read the switches only when they paint, so a toggle must repaint them itself.
TEST_F(TestGlobalDialogTest, EachToggleRepaintsTheOpenViewsAtOnce)
{
    QGraphicsScene scene(0, 0, 100, 100);
    QGraphicsView view(&scene);
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintCounter paints;
    // A graphics view paints in its viewport, so the filter has to sit there; on the view itself
    // it would miss the scene's repaints.
    view.viewport()->installEventFilter(&paints);

    TestConfigs configs;
    open(&configs)->show();
    for (const Switch &s : kSwitches) {
        SCOPED_TRACE(s.text);
        // Delivers paints still pending from showing the windows or from the previous toggle
        // before the counter is cleared. Without this a leftover paint could pass for the repaint
        // under test.
        QCoreApplication::processEvents();
        paints.count = 0;
        ColorToggle *toggle = byText<ColorToggle>(dialog.get(), QString::fromUtf8(s.text));
        // Inverting the state guarantees a real change whichever way the switch starts.
        toggle->setChecked(!toggle->isChecked());
        EXPECT_TRUE(qovtest::waitUntil([&] { return paints.count > 0; }, 5000));
    }
}

TEST_F(TestGlobalDialogTest, DurationFieldTakesOnlyDecimal32BitIntegersAtOnce)
{
    TestConfigs configs;
    open(&configs);
    EXPECT_EQ(durationEdit()->text(), QStringLiteral("140"));
    // The refused numbers catch different shortcuts: 4294967296 is 2^32 and would wrap to 0 if cut
    // to 32 bits, 2147483648 is one above the largest int, and 0x10 would read as 16 if the base
    // were detected from the prefix. Negative values are accepted.
    const struct
    {
        const char *text;
        int expected;
    } cases[] = {
        {"abc", 140},
        {"4294967296", 140},
        {"2147483648", 140},
        {"0x10", 140},
        {"", 140},
        {"250", 250},
        {"-1", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Every case starts from 140, so reading 140 afterwards means that the text was refused.
        configs.setMixAnimationTime(140);
        // setText() emits textChanged but neither textEdited nor editingFinished, so the value has
        // to be taken over without Enter or a loss of focus.
        durationEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(configs.mixAnimationTime(), c.expected);
    }
}

TEST_F(TestGlobalDialogTest, AfterTheSetIsReplacedTheDialogChangesNothing)
{
    TestManager *manager = TestManager::instance();
    // A QPointer, so the test can see that the reset really deletes the old set. The assertion
    // follows without an event loop turn, so the deletion must be immediate.
    QPointer<TestConfigs> old = manager->configs();
    open(old);
    manager->resetConfigs();
    ASSERT_TRUE(old.isNull());
    TestConfigs *fresh = manager->configs();

    // The dialog was opened over a set that no longer exists. Its controls must neither touch the
    // deleted object nor pass the change to the new one.
    for (const Switch &s : kSwitches)
        byText<ColorToggle>(dialog.get(), QString::fromUtf8(s.text))->setChecked(false);
    durationEdit()->setText(QStringLiteral("250"));

    // The new set still has its starting values: every switch on and a duration of 140.
    for (const Switch &s : kSwitches)
        EXPECT_TRUE((fresh->*s.get)()) << s.text;
    EXPECT_EQ(fresh->mixAnimationTime(), 140);
}

TEST_F(TestGlobalDialogTest, StatusLabelsTellThePianoSpanAndTheBridge)
{
    TestConfigs configs;
    open(&configs);
    EXPECT_NE(byText<QLabel>(dialog.get(), QStringLiteral("未打开钢琴窗")), nullptr);
    // One third is shown with six decimals, which is the 0.333333 expected below.
    dialog->setSingPatternEditViewTime(1.0 / 3.0);
    EXPECT_NE(byText<QLabel>(dialog.get(), QStringLiteral("钢琴窗视野内时长：0.333333秒")), nullptr);

    // The bridge label is set by the dialog's paint step.
    EXPECT_EQ(byText<QLabel>(dialog.get(), QStringLiteral("未连接宿主")), nullptr);
    dialog->resize(240, 560);
    QImage image(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    // render() runs the paint step at once without showing the dialog, so the label is missing
    // before this call and present after it.
    dialog->render(&image);
    EXPECT_NE(byText<QLabel>(dialog.get(), QStringLiteral("未连接宿主")), nullptr);
    // A pixel next to the bottom left corner, at (1, 558) for this size, stands for the dialog's
    // own background colour.
    EXPECT_EQ(image.pixelColor(1, image.height() - 2), QColor(41, 44, 50));
}

TEST_F(TestGlobalDialogTest, BridgeLabelFollowsTheLinkAtTheNextRepaint)
{
    TempHome home;
    ASSERT_TRUE(home.isValid());
    QOVBridgeService *bridge = QOVBridgeService::instance();
    ASSERT_NE(bridge, nullptr);
    // The bridge is one shared instance, so the test first makes sure that no earlier link is
    // still open.
    ASSERT_FALSE(bridge->isConnected());
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    TestConfigs configs;
    open(&configs);
    dialog->resize(240, 560);
    // The label text changes only when the dialog paints, so each reading renders first. The label
    // is found by object name because its text is what varies.
    const auto labelAfterRepaint = [this] {
        QImage image(dialog->size(), QImage::Format_ARGB32_Premultiplied);
        dialog->render(&image);
        return dialog->findChild<QLabel *>(QStringLiteral("bridgeLabel"))->text();
    };
    EXPECT_EQ(labelAfterRepaint(), QStringLiteral("未连接宿主"));

    bridge->setupPluginConnectAction(plugin.port());
    // Both ends have to be ready before the label is read: the plugin has been prepared and the
    // service reports the link.
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.isPrepared() && bridge->isConnected(); }));
    EXPECT_EQ(labelAfterRepaint(), QStringLiteral("已连接至宿主端口号：%1").arg(plugin.port()));

    plugin.disconnectClient();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !bridge->isBridgeActive() && !bridge->isConnected(); }));
    EXPECT_EQ(labelAfterRepaint(), QStringLiteral("未连接宿主"));
    // Plugin mode belongs to the shared wrapper, so it is switched off here rather than carried
    // into later tests.
    QOVBridgeWrapper::instance()->setPluginMode(false);
}

TEST_F(TestGlobalDialogTest, RenderingTheExpandAnimationWithoutAStudioOnlyWarns)
{
    TestConfigs configs;
    open(&configs);
    dialog->resize(240, 560);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto *frames = dialog->findChild<QLineEdit *>(QStringLiteral("frameCountEdit"));
    ColorButton *render = byText<ColorButton>(dialog.get(), QStringLiteral("渲染展开面板动画"));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(frames->text(), QStringLiteral("30"));

    // The text x30 is not a number, so the press ends before any rendering is tried and logs
    // nothing. With 30 the press gets further and gives exactly one warning.
    for (const auto &[text, warnings] : {std::pair {"x30", 0}, std::pair {"30", 1}}) {
        SCOPED_TRACE(text);
        frames->setText(QString::fromLatin1(text));
        // A new capture per round starts the count at zero, and it begins after the text is set,
        // so only the press is measured.
        LogCapture log;
        // The button acts when the mouse goes down.
        QTest::mousePress(render, Qt::LeftButton);
        EXPECT_EQ(log.count(QtWarningMsg), warnings);
        QTest::mouseRelease(render, Qt::LeftButton);
    }
}

namespace {

using TempoDetectRowTest = TempoDetectStandinFixture;

} // namespace

TEST_F(TempoDetectRowTest, TheJobsEndIsOneDebugLine)
{
    const struct
    {
        const char *mode;
        const char *reason;
        const char *line;
    } cases[] = {
        {"ready", "", "TempoDetectTest Success"},
        {"fail", "no beat in there", "TempoDetectTest no beat in there"},
    };
    TestConfigs configs;
    TestGlobalDialog dialog(&configs);
    // The dialog is a local object here, so closing it must not delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("tempoPathEdit"));
    ColorButton *start = byText<ColorButton>(&dialog, QStringLiteral("节拍检测测试"));
    ASSERT_NE(path, nullptr);
    ASSERT_NE(start, nullptr);
    // Serves as the file number, as an offset that varies the audio content, and as the number of
    // jobs expected so far.
    int audioNumber = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // Fresh content each time: a cached result would answer without the server.
        ++audioNumber;
        path->setText(writeClickTrack(QStringLiteral("clicks%1.wav").arg(audioNumber),
            100 + audioNumber, 6));
        setMode(QString::fromLatin1(c.mode), QString::fromLatin1(c.reason));
        LogCapture log;
        QTest::mousePress(start, Qt::LeftButton);
        // Collects the matching lines anew on each call, so the wait below sees messages that
        // arrive while it polls.
        const auto lines = [&log] {
            return log.messages(QtDebugMsg).filter(QStringLiteral("TempoDetectTest"));
        };
        ASSERT_TRUE(qovtest::waitUntil([&] { return !lines().isEmpty(); }, 60000));
        QTest::mouseRelease(start, Qt::LeftButton);
        // Lets events that are already queued run before the comparison, so a second line from
        // them would make the exact match fail.
        QCoreApplication::processEvents();
        EXPECT_EQ(lines(), QStringList {QString::fromUtf8(c.line)});
        // One more job per case proves that the request went out and was not answered from a
        // cached result: 1 after the first case, 2 after the second.
        ASSERT_EQ(jobs().size(), audioNumber);
        // The job is the signed-in user's.
        EXPECT_TRUE(jobs().last().toObject().value("request_id").toString().startsWith(
            QString::number(kUid) + "_"));
    }
}

TEST(TestGlobalUnitTest, OneDialogAtATimeOverTheCurrentSet)
{
    QPointer<TestGlobalDialog> first;
    {
        // The unit has its own block so that its destruction can be checked while the test goes
        // on.
        TestGlobalUnit unit;
        unit.exec();
        first = unit.dialog();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first->geometry(), QRect(560, 360, 240, 560));
        // A second exec() with the dialog still open must keep the same dialog instead of making
        // another.
        unit.exec();
        EXPECT_EQ(unit.dialog(), first.data());

        first->close();
        // Deletion may come only in a later turn of the event loop, so the test waits for it. The
        // unit must then report no dialog and be able to open a new one.
        ASSERT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
        EXPECT_EQ(unit.dialog(), nullptr);

        unit.showGlobalTestDialog();
        first = unit.dialog();
        ASSERT_FALSE(first.isNull());
    }
    // The unit's end takes its open dialog along.
    EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    // This test has no fixture to clean up after it, so it resets the shared manager itself.
    TestManager::instance()->resetConfigs();
}

namespace {

// Two ticks of the manual clock dt apart give a rate of 1 / dt.
void setClockRate(double fps)
{
    double now = 5000.0;
    // The clock function refers to the local variable now, so it must be taken out again before
    // this function returns.
    AnimationManager::setTimeSource([&now] { return now; });
    // The first tick only sets the starting time. For 30 fps the second comes 1/30 s later, and
    // the rate is 1 / (1/30) = 30.
    AnimationManager::Tick();
    now += 1.0 / fps;
    AnimationManager::Tick();
    AnimationManager::setTimeSource({});
}

} // namespace

TEST(FPSWidgetTest, TextColourAndBarWidthFollowTheClockCappedAt120)
{
    // The rate of 0.001 is shown as 0, and 125 is held at 120 in both the text and the bar.
    const struct
    {
        double fps;
        int shown;
        QColor bar;
    } cases[] = {
        {0.001, 0, QColor(255, 0, 0)},
        {30, 30, QColor(255, 0, 0)},
        {60, 60, QColor(255, 128, 0)},
        {120, 120, QColor(0, 255, 0)},
        {125, 120, QColor(0, 255, 0)},
    };
    FPSWidget meter;
    meter.resize(240, 56);
    // For a height of 56 the bar starts at 55 / 2 = 27 and the sampled row is 27 + 14 = 41, well
    // inside the bar.
    const int top = (meter.height() - 1) / 2;
    const int row = top + meter.height() / 4;
    ASSERT_LT(QFontMetrics(meter.font()).height(), top) << "the text stays above the bar";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fps);
        setClockRate(c.fps);
        QImage image(meter.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty render flags leave out the background, so any pixel above the bar with alpha
        // greater than 0 belongs to the text.
        meter.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

        // The text's painted extent follows its advance: one column per digit count.
        int right = -1;
        for (int y = 0; y < top; ++y) {
            for (int x = 0; x < meter.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0)
                    right = std::max(right, x);
            }
        }
        const int advance
            = QFontMetrics(meter.font()).horizontalAdvance(QStringLiteral("FPS：%1").arg(c.shown));
        // The last painted column can differ slightly from the font's advance, hence the tolerance
        // of 2 pixels.
        EXPECT_NEAR(right + 1, advance, 2);

        int filled = 0;
        for (int x = 0; x < meter.width(); ++x)
            filled += image.pixelColor(x, row) == c.bar ? 1 : 0;
        // The bar is proportional to the shown rate: 30 gives 30 * 240 / 120 = 60 columns, and 120
        // fills all 240. Up to three columns may miss the exact colour, but the bar may never be
        // wider.
        const int width = c.shown * meter.width() / 120;
        EXPECT_GE(filled, width - 3);
        EXPECT_LE(filled, width);
    }
}
