// The audio editor's background: the base fill, selection and grid, then the edited
// pattern's waveform, recomputed for the viewport's columns on every repaint. Columns where
// a pixel spans more than one sample show the min/max envelope, the others an interpolated
// curve with a dot on every real sample once samples are far enough apart.
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Base/Utils/Curve/CurveUtils.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/AudioModel/PatternWaveform.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/Waveform.h"
#include "Component/Project/Pattern/AudioPattern.h"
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

float linearGain(const AudioPattern &pattern)
{
    return float(std::pow(10.0, double(pattern.gain()) / 20.0));
}

QList<double> samplePositions(const TimelineView *view, int rate, int fromX, int toX)
{
    QList<double> positions;
    positions.reserve(std::max(0, toX - fromX + 1));
    for (int x = fromX; x <= toX; ++x)
        positions.append(view->getTimeForPaintX(x) * rate);
    return positions;
}

} // namespace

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
    const QList<double> positions = samplePositions(view, source.waveform->sampleRate(), 0, width);
    if (positions.size() < 2)
        return;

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
    const QList<double> positions = samplePositions(view, rate, fromX, toX);
    if (positions.size() < 2)
        return;

    painter->setRenderHint(QPainter::Antialiasing, true);
    const float gain = linearGain(*source.pattern);
    const float lane = float(view->viewport()->height()) / channels;
    const QColor color = waveColor();
    const auto laneY = [gain, lane](float value, int k) {
        return (1.0f - value * gain) * lane / 2.0f + k * lane;
    };

    const QList<QList<float>> values = waveform.getValue(positions, 4);
    for (int k = 0; k < channels && k < values.size(); ++k) {
        const QList<float> &channel = values.at(k);
        QList<QPointF> points;
        points.reserve(positions.size());
        for (qsizetype i = 0; i < positions.size() && i < channel.size(); ++i)
            points.append(view->mapToSceneF(QPointF(fromX + i, laneY(channel.at(i), k))));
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
    if (count < 1)
        return;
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

    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    for (int k = 0; k < channels; ++k) {
        for (int j = 0; j < count; ++j) {
            if (radii[j] < kDotSmallest.y())
                continue;
            const double r = std::min(radii[j], kDotLargest.y());
            const QPointF centre
                = view->mapToSceneF(QPointF(sampleX[j + 1], laneY(buffers[k][j], k)));
            painter->drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
        }
    }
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
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32);
    image.fill(0);

    // One column of margin on each side.
    const QList<double> positions
        = samplePositions(view, waveform.sampleRate(), fromX - 1, toX + 1);
    QList<double> imageColumns;
    imageColumns.reserve(imageWidth + 1);
    for (int c = 0; c <= imageWidth; ++c)
        imageColumns.append(c / dpr);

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
        QList<QPointF> upperPoints;
        QList<QPointF> lowerPoints;
        upperPoints.reserve(n - 1);
        lowerPoints.reserve(n - 1);
        // Entry i covers the columns fromX + i - 1 .. fromX + i; entry 0 is the left margin.
        for (qsizetype i = 1; i < n; ++i) {
            const float upper = (1.0f - maximums.at(i) * gain) * lane / 2.0f + top - widen;
            const float lower = (1.0f - minimums.at(i) * gain) * lane / 2.0f + top + widen;
            upperPoints.append(QPointF(double(i - 1), upper));
            lowerPoints.append(QPointF(double(i - 1), lower));
        }
        const QList<double> upper = CurveUtils::getSampleAt(upperPoints, imageColumns);
        const QList<double> lower = CurveUtils::getSampleAt(lowerPoints, imageColumns);
        QList<CopBlock> blocks;
        blocks.reserve(imageWidth);
        for (int c = 0; c < imageWidth; ++c) {
            Cop cop;
            cop.top0 = float(upper.at(c));
            cop.bottom0 = float(lower.at(c));
            cop.top1 = float(upper.at(c + 1));
            cop.bottom1 = float(lower.at(c + 1));
            cop.weight = 1.0f;
            blocks.append(CopBlock {cop});
        }
        PaintUtils::drawCops(image, color, QRect(0, int(top), imageWidth, int(lane)), blocks);
    }

    painter->setRenderHint(QPainter::Antialiasing, false);
    const QPointF topLeft = view->mapToSceneF(QPointF(fromX, 0));
    painter->drawImage(QRectF(topLeft, QSizeF(toX - fromX, viewHeight)), image, image.rect());
}
