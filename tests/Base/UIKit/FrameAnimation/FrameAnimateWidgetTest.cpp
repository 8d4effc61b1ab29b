#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"
#include "support/QtWaiters.h"

namespace {

// Records each new style sheet the widget is given, with the time it came; a hook may act
// inside the tick that set it.
class SheetRecorder : public QObject
{
public:
    explicit SheetRecorder(FrameAnimateWidget *widget)
        : m_widget(widget)
    {
        m_clock.start();
        widget->installEventFilter(this);
    }

    QStringList sheets;
    QList<qint64> times;
    std::function<void(const QString &)> hook;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QString sheet = m_widget->styleSheet();
        if (watched == m_widget && event->type() == QEvent::StyleChange && !sheet.isEmpty()
            && (sheets.isEmpty() || sheets.last() != sheet)) {
            sheets << sheet;
            times << m_clock.elapsed();
            if (hook)
                hook(sheets.last());
        }
        return false;
    }

private:
    FrameAnimateWidget *m_widget;
    QElapsedTimer m_clock;
};

QString sheetOf(const QString &frame)
{
    return QStringLiteral("#anim{image: url(%1); }").arg(frame);
}

class FrameAnimateWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_widget.setObjectName("anim"); }

    FrameAnimateWidget m_widget;
};

TEST_F(FrameAnimateWidgetTest, StyleSheetRule)
{
    m_widget.setObjectName("indicator");
    m_widget.animateByStyleSheet(":/a/0.png");
    EXPECT_EQ(m_widget.styleSheet(), "#indicator{image: url(:/a/0.png); }");

    m_widget.setAnimateKey("border-image");
    m_widget.setAssociateStyleSheet("border: none;");
    m_widget.animateByStyleSheet(":/a/1.png");
    EXPECT_EQ(m_widget.styleSheet(), "#indicator{border-image: url(:/a/1.png); border: none;}");
}

TEST_F(FrameAnimateWidgetTest, TicksShowTheNextFrameAndWrap)
{
    SheetRecorder recorder(&m_widget);
    m_widget.setNoOfFramesPerSecond(100);
    m_widget.setFrameSequence({":/a/0.png", ":/a/1.png", ":/a/2.png"});
    m_widget.startAnimating();
    ASSERT_TRUE(qovtest::waitUntil([&] { return recorder.sheets.size() >= 4; }));
    m_widget.stopAnimating();
    EXPECT_EQ(recorder.sheets.mid(0, 4),
        (QStringList {sheetOf(":/a/1.png"), sheetOf(":/a/2.png"), sheetOf(":/a/0.png"),
            sheetOf(":/a/1.png")}));

    // Stopping rewinds: the next start begins again from the second frame.
    m_widget.setStyleSheet(QString());
    recorder.sheets.clear();
    m_widget.startAnimating();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !recorder.sheets.isEmpty(); }));
    m_widget.stopAnimating();
    EXPECT_EQ(recorder.sheets.first(), sheetOf(":/a/1.png"));
}

TEST_F(FrameAnimateWidgetTest, OneFrameShowsOnEveryTick)
{
    SheetRecorder recorder(&m_widget);
    m_widget.setNoOfFramesPerSecond(100);
    m_widget.setFrameSequence({":/a/only.png"});
    m_widget.startAnimating();
    // The sheet does not change, so only the first application is seen as a style change.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !recorder.sheets.isEmpty(); }));
    QTest::qWait(50);
    m_widget.stopAnimating();
    EXPECT_EQ(m_widget.styleSheet(), sheetOf(":/a/only.png"));
}

TEST_F(FrameAnimateWidgetTest, EmptySequenceShowsNothing)
{
    m_widget.setNoOfFramesPerSecond(100);
    m_widget.startAnimating();
    QTest::qWait(60);
    m_widget.stopAnimating();
    EXPECT_TRUE(m_widget.styleSheet().isEmpty());
}

TEST_F(FrameAnimateWidgetTest, StartingTwiceRunsOneTimer)
{
    SheetRecorder recorder(&m_widget);
    m_widget.setNoOfFramesPerSecond(100);
    m_widget.setFrameSequence({":/a/0.png", ":/a/1.png"});
    m_widget.startAnimating();
    m_widget.startAnimating();
    ASSERT_TRUE(qovtest::waitUntil([&] { return recorder.sheets.size() >= 2; }));
    m_widget.stopAnimating();
    const qsizetype seen = recorder.sheets.size();
    QTest::qWait(80);
    EXPECT_EQ(recorder.sheets.size(), seen);
}

// A new sequence applies at the next tick without resetting the index; the wrap test
// uses the new length.
TEST_F(FrameAnimateWidgetTest, NewSequenceWhileAnimating)
{
    SheetRecorder recorder(&m_widget);
    m_widget.setNoOfFramesPerSecond(100);
    m_widget.setFrameSequence({":/a/0.png", ":/a/1.png", ":/a/2.png", ":/a/3.png"});
    recorder.hook = [&](const QString &sheet) {
        if (sheet == sheetOf(":/a/2.png"))
            m_widget.setFrameSequence({":/b/0.png", ":/b/1.png"});
    };
    m_widget.startAnimating();
    ASSERT_TRUE(qovtest::waitUntil([&] { return recorder.sheets.size() >= 4; }));
    m_widget.stopAnimating();
    EXPECT_EQ(recorder.sheets.mid(0, 4),
        (QStringList {sheetOf(":/a/1.png"), sheetOf(":/a/2.png"), sheetOf(":/b/0.png"),
            sheetOf(":/b/1.png")}));
}

TEST_F(FrameAnimateWidgetTest, NonPositiveRatesAreIgnored)
{
    QSignalSpy spy(&m_widget, &FrameAnimateWidget::noOfFramesPerSecondChanged);
    EXPECT_EQ(m_widget.noOfFramesPerSecond(), 30);
    for (const int rate : {0, -5}) {
        m_widget.setNoOfFramesPerSecond(rate);
        EXPECT_EQ(m_widget.noOfFramesPerSecond(), 30);
    }
    EXPECT_EQ(spy.count(), 0);
    m_widget.setNoOfFramesPerSecond(30);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(FrameAnimateWidgetTest, SettersSignalAlsoWhenUnchanged)
{
    QSignalSpy key(&m_widget, &FrameAnimateWidget::animateKeyChanged);
    QSignalSpy frames(&m_widget, &FrameAnimateWidget::frameSequenceChanged);
    QSignalSpy extra(&m_widget, &FrameAnimateWidget::associateStyleSheetChanged);
    EXPECT_EQ(m_widget.animateKey(), "image");
    m_widget.setAnimateKey("image");
    m_widget.setFrameSequence({});
    m_widget.setAssociateStyleSheet({});
    EXPECT_EQ(key.count(), 1);
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(extra.count(), 1);
}

// A changed rate waits for the next start.
TEST_F(FrameAnimateWidgetTest, RateAppliesFromTheNextStart)
{
    SheetRecorder recorder(&m_widget);
    m_widget.setFrameSequence({":/a/0.png", ":/a/1.png"});
    m_widget.setNoOfFramesPerSecond(5); // 200 ms
    m_widget.startAnimating();
    m_widget.setNoOfFramesPerSecond(100);
    ASSERT_TRUE(qovtest::waitUntil([&] { return recorder.sheets.size() >= 2; }));
    // 200 ms, not 10: far enough from both that a loaded machine cannot blur them.
    EXPECT_GE(recorder.times[1] - recorder.times[0], 100);

    m_widget.stopAnimating();
    m_widget.setStyleSheet(QString());
    recorder.sheets.clear();
    recorder.times.clear();
    m_widget.startAnimating();
    ASSERT_TRUE(qovtest::waitUntil([&] { return recorder.sheets.size() >= 3; }));
    m_widget.stopAnimating();
    EXPECT_LT(recorder.times[2] - recorder.times[1], 150);
}

TEST(FrameAnimatePixmapDprTest, PixmapFitsTheWidgetAtItsRatio)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage frame(40, 20, QImage::Format_ARGB32);
    frame.fill(Qt::red);
    const QString path = dir.filePath("frame.png");
    ASSERT_TRUE(frame.save(path));

    FrameAnimateWidget widget;
    widget.resize(30, 30);
    const double ratio = widget.devicePixelRatio();
    widget.animateByPixMap(path);
    const QPixmap shown = widget.pixmap();
    EXPECT_EQ(shown.size(), QSize(qRound(30 * ratio), qRound(15 * ratio)));
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(widget.alignment(), Qt::AlignCenter);
}

} // namespace
