// The audio editor's background: the base fill, selection and grid, then the edited
// pattern's waveform, recomputed for the viewport's columns on every repaint. Columns where
// a pixel spans more than one sample show the min/max envelope, the others an interpolated
// curve with a dot on every real sample once samples are far enough apart.
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QScopeGuard>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Base/Utils/Curve/CurveUtils.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Base/Utils/Paint/StrokeMask.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/Waveform.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// Dots grow from this radius at this spacing (px per sample) ...
const QPointF kDotSmallest(4.0, 0.5);
// ... to this radius at this spacing, and stay there.
const QPointF kDotLargest(16.0, 2.0);

struct WaveSource
{
    std::shared_ptr<AudioPattern> pattern;
    std::shared_ptr<Waveform> waveform;
    TimelineView *view = nullptr;
};

// The edited pattern's waveform, or an empty source when nothing is to be drawn.
WaveSource waveSource(const AudioPatternEditState *state)
{
    WaveSource source;
    if (!state)
        return source;
    TestManager *tests = TestManager::instance();
    if (tests && !tests->configs()->drawWaveform())
        return source;
    const std::shared_ptr<AudioPattern> pattern = state->targetPattern();
    TimelineView *view = state->view();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    if (!pattern || !pattern->loadSuccess() || !view || !view->viewport() || !model)
        return source;
    std::shared_ptr<Waveform> waveform = model->getAudioPatternWaveform(pattern);
    if (!waveform || waveform->channelCount() <= 0 || waveform->sampleRate() <= 0)
        return source;
    source.pattern = pattern;
    source.waveform = std::move(waveform);
    source.view = view;
    return source;
}

// The raster image a painter lays its pixels on, where the picture at scene point topLeft
// lands on whole device pixels and the clip is one rectangle: the area can go there
// straight, without a picture of its own to blit.
struct DirectTarget
{
    QImage *dest = nullptr;
    QPoint origin;
    QRect clip;
};

DirectTarget directTarget(QPainter *painter, const QPointF &topLeft, int width, int height)
{
    DirectTarget target;
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || device->devType() != QInternal::Image)
        return target;
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxScale)
        return target;
    const QPointF at = transform.map(topLeft);
    const QPoint origin(qRound(at.x()), qRound(at.y()));
    if (std::abs(at.x() - origin.x()) > 1e-6 || std::abs(at.y() - origin.y()) > 1e-6)
        return target;
    const QRect clip = PaintUtils::deviceClipRect(painter);
    if (clip.isEmpty())
        return target;
    target.dest = static_cast<QImage *>(device);
    target.origin = origin;
    target.clip = clip.intersected(QRect(origin, QSize(width, height)));
    return target;
}

float linearGain(const AudioPattern &pattern)
{
    return float(std::pow(10.0, double(pattern.gain()) / 20.0));
}

// The sample positions of viewport columns fromX..toX. The view maps columns to the scene
// by a scale and a move, so only the scene's time mapping (the tempo map) runs per column.
QList<double> mapSamplePositions(const TimelineView *view, int rate, int fromX, int toX)
{
    QList<double> positions;
    const qsizetype count = std::max(0, toX - fromX + 1);
    const TimelineGraphicsScene *scene = view->scene();
    if (!scene || count == 0)
        return positions;
    positions.resize(count);
    const double x0 = view->mapToSceneF(QPointF(fromX, 0)).x();
    const double step = view->mapToSceneF(QPointF(fromX + 1, 0)).x() - x0;
    for (qsizetype i = 0; i < count; ++i)
        positions[i] = scene->getTimeForPaintX(x0 + step * double(i)) * rate;
    return positions;
}

} // namespace

QList<double> AudioPatternEditGraphicsScene::samplePositions(int rate, int fromX, int toX) const
{
    const TimelineView *view = state() ? state()->view() : nullptr;
    if (!view)
        return {};
    const int cachedTo = int(m_framePositions.size()) - 1;
    if (fromX > cachedTo || toX < 0)
        return mapSamplePositions(view, rate, fromX, toX);
    QList<double> positions;
    positions.reserve(std::max(0, toX - fromX + 1));
    if (fromX < 0)
        positions.append(mapSamplePositions(view, rate, fromX, -1));
    const int from = std::max(fromX, 0);
    const int to = std::min(toX, cachedTo);
    positions.append(m_framePositions.mid(from, to - from + 1));
    if (toX > cachedTo)
        positions.append(mapSamplePositions(view, rate, cachedTo + 1, toX));
    return positions;
}

QColor AudioPatternEditGraphicsScene::waveColor() const
{
    return MathUtils::MixColor(backgroundColor(), m_waveTint);
}

void AudioPatternEditGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    TimelineGraphicsScene::drawBackground(painter, rect);

    const WaveSource source = waveSource(state());
    if (!source.waveform)
        return;
    TimelineView *view = source.view;
    const int width = view->viewport()->width();
    const double height = view->viewport()->height();
    const QList<double> positions
        = mapSamplePositions(view, source.waveform->sampleRate(), 0, width);
    if (positions.size() < 2)
        return;
    // Valid for this paint only: the runs below are drawn from the same columns.
    m_framePositions = positions;
    const auto forgetPositions = qScopeGuard([this] { m_framePositions.clear(); });

    // Runs of columns of one kind; neighbours share their boundary column.
    struct Run
    {
        int from;
        int to;
        bool dense;
    };
    std::vector<Run> runs;
    // Strictly more than one sample a pixel; the margin keeps a zoom of exactly one sample a
    // pixel, which rounding in the time mapping blurs, in one style.
    const auto denseAt
        = [&positions](int x) { return positions[x + 1] - positions[x] > 1.0 + 1e-9; };
    int runStart = 0;
    bool runDense = denseAt(0);
    for (int x = 1; x < width; ++x) {
        const bool dense = denseAt(x);
        if (dense != runDense) {
            runs.push_back({runStart, x, runDense});
            runStart = x;
            runDense = dense;
        }
    }
    runs.push_back({runStart, width, runDense});

    painter->save();
    for (const Run &run : runs) {
        if (!run.dense)
            drawWaveLine(painter, run.from, run.to);
    }
    for (const Run &run : runs) {
        if (run.dense)
            drawWaveArea(painter, run.from, run.to);
    }

    const int channels = source.waveform->channelCount();
    const double lane = height / channels;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(waveColor(), 1));
    for (int k = 0; k < channels; ++k) {
        const double y = k * lane + lane * 0.5;
        painter->drawLine(view->mapToSceneF(QPointF(0, y)), view->mapToSceneF(QPointF(width, y)));
    }
    painter->restore();
}

void AudioPatternEditGraphicsScene::drawWaveLine(QPainter *painter, int fromX, int toX)
{
    const WaveSource source = waveSource(state());
    if (!source.waveform)
        return;
    const Waveform &waveform = *source.waveform;
    const TimelineView *view = source.view;
    const int rate = waveform.sampleRate();
    const int channels = waveform.channelCount();
    const QList<double> positions = samplePositions(rate, fromX, toX);
    if (positions.size() < 2)
        return;

    painter->setRenderHint(QPainter::Antialiasing, true);
    const float gain = linearGain(*source.pattern);
    const float lane = float(view->viewport()->height()) / channels;
    const QColor color = waveColor();
    const auto laneY = [gain, lane](float value, int k) {
        return (1.0f - value * gain) * lane / 2.0f + k * lane;
    };

    // Through a coverage mask where the painter allows it: one polyline of a pixel's
    // samples and a hundred dots cost Qt's stroker and Bezier ellipses several times more.
    const bool masked = StrokeMask::canPaint(painter)
        && std::abs(painter->deviceTransform().m11() - painter->deviceTransform().m22()) < 1e-9;
    const QTransform toDevice = painter->deviceTransform();
    const double deviceScale = toDevice.m11();
    // One mask a lane, as the lines were stroked one by one; its strips stay one line tall.
    std::vector<StrokeMask> masks(std::size_t(std::max(channels, 0)));

    const QList<QList<float>> values = waveform.getValue(positions, 4);
    QList<QPointF> points;
    points.reserve(positions.size());
    for (int k = 0; k < channels && k < values.size(); ++k) {
        const QList<float> &channel = values.at(k);
        points.clear();
        for (qsizetype i = 0; i < positions.size() && i < channel.size(); ++i) {
            const QPointF p = view->mapToSceneF(QPointF(fromX + i, laneY(channel.at(i), k)));
            points.append(masked ? toDevice.map(p) : p);
        }
        if (masked)
            masks[std::size_t(k)].addPolyline(points, deviceScale);
        else
            PaintUtils::drawSolidLine(painter, points, color, 1.0f);
    }

    // Dots on the real samples between the run's ends.
    const int samples = waveform.samplesPerChannel();
    const auto clampIndex = [samples](double index) {
        return std::max(0, std::min(MathUtils::SaturatingTruncToInt(index), samples - 1));
    };
    const int first = clampIndex(std::trunc(positions.first()));
    const int last = clampIndex(std::ceil(positions.last()));
    const int count = last - first;
    if (count >= 1) {
        // Zeroed: read() leaves the buffers as they are while waveform calculation is off.
        std::vector<float> storage(std::size_t(count) * channels, 0.0f);
        std::vector<float *> buffers(channels);
        for (int k = 0; k < channels; ++k)
            buffers[k] = storage.data() + std::size_t(k) * count;
        waveform.read(buffers.data(), first, count);

        std::vector<double> sampleX(std::size_t(count) + 2);
        for (int i = 0; i < count + 2; ++i)
            sampleX[i] = view->getPaintXForTime(double(first - 1 + i) / rate);
        std::vector<double> radii(count);
        for (int j = 0; j < count; ++j) {
            const double spacing = (sampleX[j + 2] - sampleX[j]) * 0.5;
            radii[j] = MathUtils::LineValue(kDotSmallest, kDotLargest, float(spacing));
        }

        if (!masked) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
        }
        for (int k = 0; k < channels; ++k) {
            for (int j = 0; j < count; ++j) {
                if (radii[j] < kDotSmallest.y())
                    continue;
                const double r = std::min(radii[j], kDotLargest.y());
                const QPointF centre
                    = view->mapToSceneF(QPointF(sampleX[j + 1], laneY(buffers[k][j], k)));
                if (masked)
                    masks[std::size_t(k)].addDisc(toDevice.map(centre), r * deviceScale);
                else
                    painter->drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
            }
        }
    }
    for (const StrokeMask &mask : masks)
        mask.paint(painter, color);
}

void AudioPatternEditGraphicsScene::drawWaveArea(QPainter *painter, int fromX, int toX)
{
    if (fromX == toX)
        return;
    const WaveSource source = waveSource(state());
    if (!source.waveform)
        return;
    const Waveform &waveform = *source.waveform;
    const TimelineView *view = source.view;
    const int channels = waveform.channelCount();
    const double viewHeight = view->viewport()->height();

    const double dpr = PaintUtils::devicePixelRatio(painter);
    const int imageWidth = int(toX * dpr) - int(fromX * dpr);
    const int imageHeight = int(viewHeight * dpr);
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    // Where the picture lands one to one on device pixels it goes out in strips of rows that
    // stay in the processor's cache; otherwise it is scaled as one image. Premultiplied
    // draws the same and spares drawImage a conversion.
    const bool oneToOne = dpr == std::floor(dpr) && (toX - fromX) * dpr == imageWidth
        && viewHeight * dpr == imageHeight;
    QImage image;
    if (!oneToOne) {
        image = QImage(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QPointF topLeft = view->mapToSceneF(QPointF(fromX, 0));
    const auto drawStrip = [painter, topLeft, dpr](const QImage &strip, const QPoint &at) {
        painter->drawImage(QRectF(topLeft + QPointF(at.x() / dpr, at.y() / dpr),
                               QSizeF(strip.width() / dpr, strip.height() / dpr)),
            strip, strip.rect());
    };

    const DirectTarget direct
        = oneToOne ? directTarget(painter, topLeft, imageWidth, imageHeight) : DirectTarget();

    // One column of margin on each side.
    const QList<double> positions = samplePositions(waveform.sampleRate(), fromX - 1, toX + 1);
    QList<double> imageColumns(imageWidth + 1);
    for (int c = 0; c <= imageWidth; ++c)
        imageColumns[c] = c / dpr;

    const QList<WaveformPeak> peaks = waveform.getPeak(positions);
    const float gain = linearGain(*source.pattern);
    const float lane = float(imageHeight) / channels;
    const float widen = float(dpr * 0.5);
    const QColor color = waveColor();
    for (int k = 0; k < channels && k < peaks.size(); ++k) {
        const float top = k * lane;
        const QList<float> &minimums = peaks.at(k).minimums;
        const QList<float> &maximums = peaks.at(k).maximums;
        const qsizetype n = std::min(minimums.size(), maximums.size());
        if (n < 2)
            continue;
        QList<QPointF> upperPoints(n - 1);
        QList<QPointF> lowerPoints(n - 1);
        // Entry i covers the columns fromX + i - 1 .. fromX + i; entry 0 is the left margin.
        for (qsizetype i = 1; i < n; ++i) {
            const float upper = (1.0f - maximums.at(i) * gain) * lane / 2.0f + top - widen;
            const float lower = (1.0f - minimums.at(i) * gain) * lane / 2.0f + top + widen;
            upperPoints[i - 1] = QPointF(double(i - 1), upper);
            lowerPoints[i - 1] = QPointF(double(i - 1), lower);
        }
        const QList<double> upper = CurveUtils::getSampleAt(upperPoints, imageColumns);
        const QList<double> lower = CurveUtils::getSampleAt(lowerPoints, imageColumns);
        QList<float> upperEdges(upper.size());
        QList<float> lowerEdges(lower.size());
        std::transform(
            upper.cbegin(), upper.cend(), upperEdges.begin(), [](double y) { return float(y); });
        std::transform(
            lower.cbegin(), lower.cend(), lowerEdges.begin(), [](double y) { return float(y); });
        // Column c is the band between image edges c and c + 1.
        const QRect laneRect(0, int(top), imageWidth, int(lane));
        if (oneToOne && direct.dest
            && PaintUtils::drawWaveOver(*direct.dest, direct.origin, direct.clip,
                QSize(imageWidth, imageHeight), color, laneRect, upperEdges, lowerEdges))
            continue;
        if (oneToOne) {
            PaintUtils::drawWaveStrips(QSize(imageWidth, imageHeight), true, color, laneRect,
                upperEdges, lowerEdges, drawStrip);
        } else {
            PaintUtils::drawWave(image, color, laneRect, upperEdges, lowerEdges);
        }
    }
    if (!oneToOne)
        painter->drawImage(QRectF(topLeft, QSizeF(toX - fromX, viewHeight)), image, image.rect());
}
