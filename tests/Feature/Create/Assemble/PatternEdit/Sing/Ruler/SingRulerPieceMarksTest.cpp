// The ruler above the piano roll: one bar per synthesis piece of the edited pattern along its
// lower edge, and for every failed piece an icon whose error text shows in a bubble.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "../PianoRollFixture.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Ruler/SingPatternEditTimelineRulerWidget.h"
#include "Feature/Create/CreateManager.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"
#include "support/PointerEvents.h"

namespace {

using Ruler = SingPatternEditTimelineRulerWidget;
using SVSTestSupport::span;

// The expected pixels are built from these three: kBackground is the bare ruler, kGrey is laid
// over it at varying opacity for rendered and waiting pieces, and kRed stands at full opacity for
// failed ones.
const QColor kBackground(0x1A, 0x1B, 0x1F);
const QColor kGrey(0x64, 0x68, 0x76);
const QColor kRed(0xEB, 0x57, 0x57);

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

// Shares one pattern of four pieces and the helpers that turn a piece's times into ruler pixels.
// Tests look pieces up through the manager, set their state, then read either the painted image or
// the ruler's error infos.
class SingRulerTest : public PianoRollTestFixture
{
protected:
    // Two seconds of rest between the notes: every note is a piece of its own.
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        // The rests are 1920 ticks long, for instance from 480 to 2400. Tests address the pieces
        // by note order, so index 2 is the note at 4800.
        return {span(0, 480), span(2400, 480), span(4800, 480), span(7200, 480)};
    }
    // Qt sends no paint events to a hidden widget, so the tests that count repaints need the view
    // on screen.
    bool shown() const override { return true; }
    bool manualClock() const override { return true; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        // The built studio hooks the ruler to the edited pattern.
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        // The whole pattern in sight, its start 20 px in.
        m_view->setScaleX(2);
        m_view->alignTickToX(0, 20);
        QCoreApplication::processEvents();
        // The hint lives in a singleton that outlives the test, so its value is kept here and put
        // back in TearDown; otherwise one test's hint would leak into the next.
        m_savedHint = TimelineGlobalState::instance()->renderingHintAnimatedEntity();
    }

    void TearDown() override
    {
        TimelineGlobalState::instance()->setRenderingHintAnimatedEntity(m_savedHint);
        PianoRollTestFixture::TearDown();
    }

    Ruler *ruler() const { return qobject_cast<Ruler *>(m_view->tlWidget()); }
    SVSPiece *piece(int index) const
    {
        // Looked up afresh on each call, since tests create the group, reset its pieces or drop
        // the pattern midway. Gives null when there is no group, and also for an index past the
        // last piece.
        const SVSGroup *group = SVSManager::instance()->getGroup(m_state->currPattern());
        return group ? group->pieces().value(index) : nullptr;
    }
    double xOf(double globalSeconds) const
    {
        // Piece times are global seconds, so they go through the scene's own time before becoming
        // a paint position. The result is fractional; pixel() floors it when a colour is read.
        return m_view->getPaintXForTime(pianoScene()->globalTimeToScene(globalSeconds));
    }
    double midX(const SVSPiece *p) const
    {
        // The middle of a bar lies away from its rounded corners and antialiased ends, so a colour
        // read there is the pure fill.
        return (xOf(p->startTime()) + xOf(p->endTime())) / 2;
    }

    // The ruler's own paint, without its lanes.
    QImage paint() const
    {
        QImage image(ruler()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // Leaving DrawChildren out of the flags keeps the lanes, which are child widgets, out of
        // the image. The black fill beforehand gives every pixel a defined value, so two images
        // can be compared.
        ruler()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }
    static QColor pixel(const QImage &image, double x, int y)
    {
        return image.pixelColor(int(std::floor(x)), y);
    }

    void hover(QPointF pos)
    {
        // A move with no button held is a plain hover and cannot be taken for a drag.
        qovtest::sendMouse(ruler(), QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    }

    // The ruler's band matches the base ruler with every piece's bar drawn as its plain
    // clipped rounded rectangle; the pieces are rendered (faint) or failed (red).
    void expectBarsAsShapes() const
    {
        TimelineRulerWidget base(m_state.get(), m_view.get());
        base.resize(ruler()->size());
        QImage wanted(base.size(), QImage::Format_ARGB32_Premultiplied);
        wanted.fill(Qt::black);
        base.render(&wanted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QPainter painter(&wanted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The clip begins at row 16 while the bars begin at 14, which cuts off their upper two
        // rows and with them the upper corners of radius 2. It also leaves out the last column and
        // the last row of the ruler.
        painter.setClipRect(QRect(0, 16, base.width() - 1, base.height() - 17));
        const SVSGroup *group = SVSManager::instance()->getGroup(m_state->currPattern());
        ASSERT_NE(group, nullptr);
        for (const SVSPiece *p : group->pieces()) {
            // A waiting piece is ruled out because its opacity follows the animation hint, which
            // this drawing does not model.
            ASSERT_TRUE(p->hasError() || p->dirtyType() == SVSDirty::Clean);
            painter.setOpacity(p->hasError() ? 1.0 : 0.2);
            painter.setBrush(p->hasError() ? kRed : kGrey);
            const double x0 = xOf(p->startTime());
            // The bar covers rows 14 to 19, of which the clip lets 16 to 19 through. Its ends stay
            // fractional, so antialiasing blends the edge columns.
            painter.drawRoundedRect(QRectF(x0, 14, xOf(p->endTime()) - x0, 6), 2, 2);
        }
        painter.end();

        const QImage actual = paint();
        int worst = 0;
        QPoint at;
        // Two rows above the visible band and two below it are compared as well, so paint that
        // spills out of the band is noticed.
        for (int y = 14; y <= 21; ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                const int d
                    = qovtest::channelDistance(actual.pixelColor(x, y), wanted.pixelColor(x, y));
                // Keeping just the worst pixel gives one failure with its position instead of one
                // for each differing pixel.
                if (d > worst) {
                    worst = d;
                    at = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, 4) << "at " << at.x() << ", " << at.y();
    }

    double m_savedHint = 1.0;
};

// Rendered faint, waiting pulsing with the hint, failed red, and a dirty piece of a disabled
// group grey and steady; only y 16 to 20 are painted.
TEST_F(SingRulerTest, BarsShowEachPieceStateInTheLowerBand)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    ASSERT_EQ(group->pieces().size(), 4);
    // Start and end of the dirty range are the same moment, so the neighbouring pieces stay clean;
    // the assertions below confirm it for the first piece.
    group->setDirty(piece(1)->startTime(), piece(1)->startTime(), SVSDirty::Audio);
    piece(2)->setError(QStringLiteral("失败"));
    ASSERT_EQ(piece(0)->dirtyType(), SVSDirty::Clean);
    ASSERT_TRUE(piece(1)->isNeedSynthesis());
    // Keeps the sampled columns inside the image, so that a wrong colour cannot come from a bar
    // that is partly out of sight.
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(midX(piece(i)), 2);
        ASSERT_LT(xOf(piece(i)->endTime()), ruler()->width());
    }

    const struct
    {
        const char *name;
        double hint;
        bool enabled;
        // For an enabled group the opacity is 0.16 + 0.64 * hint, so a hint of 0.5 gives 0.16 +
        // 0.32 = 0.48. For a disabled group it is 1.0 at either end of the hint.
        double waitingOpacity;
    } cases[] = {
        {"hint 0", 0.0, true, 0.16},
        {"hint 0.5", 0.5, true, 0.48},
        {"hint 1", 1.0, true, 0.8},
        {"disabled, hint 0", 0.0, false, 1.0},
        {"disabled, hint 1", 1.0, false, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pattern()->setEnabled(c.enabled);
        ASSERT_EQ(group->enabled(), c.enabled);
        TimelineGlobalState::instance()->setRenderingHintAnimatedEntity(c.hint);
        const QImage image = paint();
        // In the order of pieces 0, 1 and 2. The first and last entries are the same in all cases:
        // neither the hint nor disabling the group changes a rendered or failed bar.
        const QColor expected[] = {qovtest::over(kGrey, 0.2, kBackground),
            qovtest::over(kGrey, c.waitingOpacity, kBackground), kRed};
        // The fourth piece is left out, being as clean as the first.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const double x = midX(piece(i));
            for (int y = 16; y <= 19; ++y)
                EXPECT_LE(qovtest::channelDistance(pixel(image, x, y), expected[i]), 2)
                    << y << " " << pixel(image, x, y).name().toStdString();
            // Above the band: the tempo lane's edge; below: the plain ruler.
            EXPECT_EQ(pixel(image, x, 15), QColor(0x34, 0x37, 0x40));
            // The bar's rectangle ends at 14 + 6 = 20, so row 20 already shows the ruler itself.
            EXPECT_EQ(pixel(image, x, 20), kBackground);
            EXPECT_EQ(pixel(image, x, 21), kBackground);
        }
    }

    // The lower corners are rounded, the upper ones cut off by the band.
    const QImage image = paint();
    // Rounding up gives the first column that the bar covers in full width. In row 17 the bar's
    // side is still straight and the pixel is pure red; row 19 is in the corner of radius 2, where
    // the curve leaves part of the pixel to the background.
    const double left = std::ceil(xOf(piece(2)->startTime()));
    EXPECT_LE(qovtest::channelDistance(pixel(image, left, 17), kRed), 2);
    EXPECT_GT(qovtest::channelDistance(pixel(image, left, 19), kRed), 30);
}

TEST_F(SingRulerTest, WithoutPatternOrGroupOnlyTheBaseRulerShows)
{
    // A plain ruler over the same view paints what the base part paints.
    TimelineRulerWidget base(m_state.get(), m_view.get());
    base.resize(ruler()->size());
    // Uses the same format, fill and render flags as paint(), and the base has the ruler's size,
    // so the two images can be compared for exact equality.
    const auto baseImage = [&base] {
        QImage image(base.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        base.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const auto baseOnly = [&](const char *name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(paint(), baseImage());
    };
    // Has to come before cleanSynthesisGroup, after which the pattern has a group.
    baseOnly("no group");

    cleanSynthesisGroup(pattern());
    piece(1)->setError(QStringLiteral("失败"));
    ASSERT_EQ(ruler()->errorPieceViewInfos().size(), 1);
    // The rectangle is copied while the icon exists, because the hover below needs its place after
    // the pattern is gone.
    const QRectF icon = ruler()->errorPieceViewInfos().first()->rect;
    // Shows that the comparison does notice bars and icons, without which the equality at the end
    // would prove little.
    EXPECT_NE(paint(), baseImage());
    m_state->setCurrPattern(track(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ruler()->errorPieceInfos().isEmpty());
    // Pointing at the spot where the icon was must find nothing, so the hover lookup cannot be
    // working from old icons.
    hover(icon.center());
    EXPECT_EQ(ruler()->hoveredViewInfo(), nullptr);
    baseOnly("no pattern");
}

TEST_F(SingRulerTest, OtherPatternsLeaveTheRulerAlone)
{
    cleanSynthesisGroup(pattern());
    piece(1)->setError(QStringLiteral("失败"));
    ASSERT_EQ(ruler()->errorPieceInfos().size(), 1);
    // The count stays 1 throughout this test, so it is the identity of the info that tells whether
    // the ruler gathered again: the same one means it did not, a different one means it did.
    const auto gathered = ruler()->errorPieceInfos().first();

    const std::shared_ptr<SingPattern> other
        = scene().addPattern(patternPos() + patternDur() + 1920, 1920, {span(0, 480)});
    SVSGroup *otherGroup = cleanSynthesisGroup(other);
    // An error, a dirty mark and a reset of the pieces are three ways in which a group changes,
    // all made here on the group that is not being edited.
    otherGroup->pieces().first()->setError(QStringLiteral("别处"));
    otherGroup->setAllDirty();
    otherGroup->resetNotes();
    ASSERT_EQ(ruler()->errorPieceInfos().size(), 1);
    EXPECT_EQ(ruler()->errorPieceInfos().first(), gathered);

    // The edited pattern's own piece reset gathers again.
    SVSManager::instance()->getGroup(pattern())->resetNotes();
    // The failed piece still counts after the reset, so the list has been filled anew and not
    // merely emptied.
    ASSERT_EQ(ruler()->errorPieceInfos().size(), 1);
    EXPECT_NE(ruler()->errorPieceInfos().first(), gathered);
}

TEST_F(SingRulerTest, TheAnimationRepaintsOnlyUntilThePatternIsRendered)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    group->setDirty(piece(1)->startTime(), piece(1)->startTime(), SVSDirty::Audio);
    // Works off the repaints caused by the setup before counting starts, so that what is counted
    // comes from the hint.
    QCoreApplication::processEvents();
    PaintCounter counter;
    ruler()->installEventFilter(&counter);
    TimelineGlobalState *global = TimelineGlobalState::instance();

    global->setRenderingHintAnimatedEntity(0.25);
    QCoreApplication::processEvents();
    // Qt may merge several updates into one paint event, so the exact number is left open.
    EXPECT_GE(counter.count, 1);

    SVSTestSupport::handOverAudio(piece(1));
    ASSERT_TRUE(m_state->hasPatternRendered());
    // Handing over the audio can repaint the ruler by itself. Those events are processed first and
    // the count is then set back to zero, which leaves the hint as the sole cause of a repaint.
    QCoreApplication::processEvents();
    counter.count = 0;
    global->setRenderingHintAnimatedEntity(0.75);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 0);
    ruler()->removeEventFilter(&counter);
}

// A waiting piece scrolled away or in a disabled group paints no differently at any hint: the
// animation leaves the ruler alone then.
TEST_F(SingRulerTest, TheAnimationRepaintsOnlyWhileAPulsingBarIsInSight)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    group->setDirty(piece(0)->startTime(), piece(0)->startTime(), SVSDirty::Audio);
    ASSERT_TRUE(piece(0)->isNeedSynthesis());
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(piece(i)->dirtyType(), SVSDirty::Clean) << i;
    // Zoomed in, so the roll can scroll the first piece away.
    m_view->setScaleX(6);
    QCoreApplication::processEvents();
    // Ten ticks before the second piece, which puts the end of the first one left of the view
    // while the clean pieces stay in sight.
    const double pastFirst = m_view->getTickForPaintX(xOf(piece(1)->startTime())) - 10;

    const struct
    {
        const char *name;
        double tickAtLeftEdge;
        bool enabled;
        bool repaints;
    } cases[] = {
        {"in sight", 0, true, true},
        {"scrolled out of sight", pastFirst, true, false},
        {"in sight, group disabled", 0, false, false},
        {"in sight again", 0, true, true},
    };
    PaintCounter counter;
    ruler()->installEventFilter(&counter);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    double hint = 0.1;
    // The cases build on the same view and group in this order. The last one repeats the first, to
    // show that the pulsing resumes after the piece was scrolled away and the group disabled.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pattern()->setEnabled(c.enabled);
        ASSERT_EQ(group->enabled(), c.enabled);
        m_view->alignTickToX(c.tickAtLeftEdge, 0);
        QCoreApplication::processEvents();
        // Checks that the scroll really took place: the first piece ends right of the left edge
        // exactly when tick 0 is aligned there.
        ASSERT_EQ(xOf(piece(0)->endTime()) > 0, c.tickAtLeftEdge == 0);
        counter.count = 0;
        // The hint runs through 0.3, 0.5, 0.7 and 0.9, so no case sets a value that is already in
        // place, and it stays between 0 and 1.
        global->setRenderingHintAnimatedEntity(hint += 0.2);
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.count > 0, c.repaints) << counter.count;
    }
    ruler()->removeEventFilter(&counter);
}

// Wherever a bar lands between pixels and when it runs past the right edge, it looks like its
// rounded rectangle filled in the band: the cheap drawing must not show seams.
TEST_F(SingRulerTest, BarsKeepTheirShapeAtAnySubpixelPosition)
{
    cleanSynthesisGroup(pattern());
    piece(2)->setError(QStringLiteral("失败"));
    // The fractions move the bars' ends across a pixel, and with them the share of the edge
    // columns that antialiasing has to blend.
    for (const double shift : {0.0, 0.13, 0.29, 0.5, 0.71, 0.93}) {
        SCOPED_TRACE(shift);
        m_view->alignTickToX(0, 20 + shift);
        QCoreApplication::processEvents();
        expectBarsAsShapes();
    }

    SCOPED_TRACE("past the right edge");
    m_view->setScaleX(6);
    QCoreApplication::processEvents();
    const int width = ruler()->width();
    // Puts the middle of the last bar 1.6 px before the right edge, so about half of it lies
    // outside. The two assertions make sure that the bar really crosses the edge.
    m_view->alignTickToX(m_view->getTickForPaintX(midX(piece(3))), width - 1.6);
    QCoreApplication::processEvents();
    ASSERT_LT(xOf(piece(3)->startTime()), width - 20);
    ASSERT_GT(xOf(piece(3)->endTime()), width + 2);
    expectBarsAsShapes();
}

// Pieces of very short notes: bars a few pixels wide.
class SingRulerShortPieceTest : public SingRulerTest
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        return {span(0, 480), span(2400, 30), span(4800, 60), span(7200, 45)};
    }
};

TEST_F(SingRulerShortPieceTest, ShortBarsKeepTheirShape)
{
    cleanSynthesisGroup(pattern());
    piece(1)->setError(QStringLiteral("失败"));
    // Starts at 1 because the first note keeps its 480 ticks. Below 8 px, the two corner radii of
    // 2 leave less than 4 px of straight edge between them.
    for (int i = 1; i < 4; ++i)
        ASSERT_LT(xOf(piece(i)->endTime()) - xOf(piece(i)->startTime()), 8) << i;
    for (const double shift : {0.0, 0.37, 0.81}) {
        SCOPED_TRACE(shift);
        m_view->alignTickToX(0, 20 + shift);
        QCoreApplication::processEvents();
        expectBarsAsShapes();
    }
}

// Synthesis of the pattern through the stand-in server, which refuses it.
class SingRulerFailureTest : public SingRulerTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        StandinRoute route;
        route.method = "POST";
        route.path = QStringLiteral("/ai/svs/synthesize");
        route.status = 402;
        route.headers = {{"Content-Type", "application/json"}};
        // The text in the error field is what the test expects to read back from the failed piece
        // and to see measured in the bubble.
        route.body = R"({"code":402,"error":"余额不足"})";
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
        m_serverUrl = std::make_unique<ScopedEnv>("QOV_SERVER_URL",
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.httpPort()).toUtf8());
        SingRulerTest::SetUp();
        SVSTestSupport::routeRouterTo(SVSTestSupport::SceneOptions().routerId,
            m_server.httpUrl(QStringLiteral("/ai/svs/synthesize")).toString());
    }

    void TearDown() override
    {
        // Null when the test never failed a piece or the piece is already deleted. Otherwise the
        // request has to finish first, since the scene is torn down next while the server is still
        // running.
        if (m_failing) {
            EXPECT_TRUE(qovtest::waitUntil([this] { return !m_failing->isSynthesizing(); }));
        }
        SingRulerTest::TearDown();
        m_serverUrl.reset();
    }

    // The piece's synthesis is refused; waits for its error.
    SVSPiece *failPiece(int index)
    {
        SVSGroup *group = SVSManager::instance()->getGroup(pattern());
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        // One hour ahead in milliseconds, far longer than the waits in this test, so the
        // permission does not run out in between.
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        SVSManager::instance()->updateAIPermission(permission);
        track()->singer().setMixinfo(QStringLiteral("mix-test"));
        // Stored before the task starts, so that TearDown can wait for it even if the test stops
        // early.
        m_failing = piece(index);
        // The group came out of cleanSynthesisGroup with nothing to do, so the piece must be made
        // dirty before its synthesis is started.
        group->setDirty(m_failing->startTime(), m_failing->startTime(), SVSDirty::Audio);
        SVSManager::instance()->startOneSynthesisTask(m_failing);
        // A fatal assertion cannot be used in a function that returns a value, so the caller
        // checks hasError() once more.
        EXPECT_TRUE(qovtest::waitUntil([this] { return m_failing->hasError(); }, 15000));
        QCoreApplication::processEvents();
        return m_failing;
    }

    StandinServer m_server;
    std::unique_ptr<ScopedEnv> m_serverUrl;
    QPointer<SVSPiece> m_failing;
};

TEST_F(SingRulerFailureTest, AFailedPieceShowsItsIconAndHoveredItsError)
{
    cleanSynthesisGroup(pattern());
    SVSPiece *failed = failPiece(2);
    ASSERT_TRUE(failed->hasError());
    // Zoomed in with the piece's start well inside, so the roll can scroll either way.
    m_view->setScaleX(6);
    QCoreApplication::processEvents();
    m_view->alignTickToX(m_view->getTickForPaintX(xOf(failed->startTime())), 300);
    QCoreApplication::processEvents();
    ASSERT_GT(xOf(failed->startTime()), 20);
    // The 200 px to the right leave room for the icon and for the bubble beside it.
    ASSERT_LT(xOf(failed->startTime()), ruler()->width() - 200);
    EXPECT_EQ(failed->error(), QStringLiteral("余额不足"));

    ASSERT_EQ(ruler()->errorPieceViewInfos().size(), 1);
    const QRectF icon = ruler()->errorPieceViewInfos().first()->rect;
    // The icon starts where the bar starts and sits below the band, covering y 22 to 36.
    EXPECT_DOUBLE_EQ(icon.x(), xOf(failed->startTime()));
    EXPECT_EQ(icon.y(), 22);
    EXPECT_EQ(icon.size(), QSizeF(14, 14));
    QImage image = paint();
    // The icon's red ring left of its mark.
    EXPECT_LE(qovtest::channelDistance(pixel(image, icon.x() + 3, 29), kRed), 40);
    EXPECT_EQ(ruler()->tipRect(), QRectF());

    hover(icon.center());
    ASSERT_NE(ruler()->hoveredViewInfo(), nullptr);
    const QFontMetrics metrics(ruler()->tipFont());
    EXPECT_EQ(ruler()->tipFont().pixelSize(), 11);
    const QRectF tip = ruler()->tipRect();
    // The icon's 14 px and a gap of 4. Vertically the bubble runs from 19.5 to 38.5, so its centre
    // at 29 is that of the icon, 22 + 7.
    EXPECT_DOUBLE_EQ(tip.x(), icon.x() + 18);
    EXPECT_DOUBLE_EQ(tip.y(), 19.5);
    EXPECT_DOUBLE_EQ(tip.width(), metrics.horizontalAdvance(QStringLiteral("余额不足")) + 8);
    EXPECT_DOUBLE_EQ(tip.height(), 19);
    image = paint();
    // Row 21 lies under the bars but inside the bubble, above its text, so red there can come from
    // the bubble alone.
    EXPECT_LE(qovtest::channelDistance(pixel(image, tip.center().x(), 21), kRed), 2);

    // Moving off hides the bubble; a scroll hides it until the pointer moves again.
    hover(icon.center() + QPointF(0, 10));
    EXPECT_EQ(ruler()->hoveredViewInfo(), nullptr);
    EXPECT_EQ(pixel(paint(), tip.center().x(), 21), kBackground);
    hover(icon.center());
    ASSERT_NE(ruler()->hoveredViewInfo(), nullptr);
    QScrollBar *bar = m_view->horizontalScrollBar();
    // Scrolls right if the bar has room for 10 more and left otherwise, so that the value changes
    // in either case.
    const int shift = bar->value() + 10 <= bar->maximum() ? 10 : -10;
    bar->setValue(bar->value() + shift);
    // Checked without processing events: the bubble must be gone as soon as the scroll bar has
    // moved.
    EXPECT_EQ(ruler()->hoveredViewInfo(), nullptr);
    const QRectF moved = ruler()->errorPieceViewInfos().first()->rect;
    // The content moves against the scroll bar, and rounding to whole scroll steps may cost up to
    // a pixel.
    EXPECT_NEAR(moved.x(), icon.x() - shift, 1);
    hover(moved.center());
    ASSERT_NE(ruler()->hoveredViewInfo(), nullptr);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ruler(), &leave);
    EXPECT_EQ(ruler()->hoveredViewInfo(), nullptr);
}

} // namespace
