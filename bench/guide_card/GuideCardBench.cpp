// The guide card's picture repainted once per movie frame, at device pixel ratio 2, over the
// six steps of the guide: the built animations when they decode, else a generated looping
// movie of the same frame size. Per step, the first loop shows each frame for the first time
// (the movie decodes it, the card scales it); the later loops draw the cached frames. Each
// figure is one frame step of the movie and one repaint of the card.
// Target: later loops <= 0.3x the first loop, per frame. QOV_BENCH_ROUNDS sets the later loops.
#include <QElapsedTimer>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "../support/BenchApplication.h"
#include "../support/BenchStats.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePageTopCard.h"
#include "support/AnimatedGif.h"

namespace {

constexpr double kTarget = 0.3;
constexpr int kGeneratedFrames = 24;

// A moving bar over a gradient, so that no two frames look alike.
QList<QImage> generatedFrames(int step)
{
    QList<QImage> frames;
    for (int i = 0; i < kGeneratedFrames; ++i) {
        QImage frame(600, 520, QImage::Format_RGB32);
        QPainter painter(&frame);
        QLinearGradient gradient(0, 0, 600, 520);
        gradient.setColorAt(0, QColor::fromHsv((step * 60) % 360, 120, 230));
        gradient.setColorAt(1, QColor::fromHsv((step * 60 + 90) % 360, 160, 120));
        painter.fillRect(frame.rect(), gradient);
        painter.fillRect(QRect(i * 600 / kGeneratedFrames, 200, 60, 120), Qt::white);
        painter.end();
        frames.append(frame);
    }
    return frames;
}

double frameMs(QMovie &movie, int frame, RookieGuidePageTopCard &card, QImage &target)
{
    QElapsedTimer timer;
    timer.start();
    movie.jumpToFrame(frame);
    card.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    BenchApplication start(argc, argv);
    if (!start.isValid())
        return 1;
    const int laterLoops = BenchStats::positiveEnv("QOV_BENCH_ROUNDS", 5);

    RookieGuideManager *guide = RookieGuideManager::instance();
    RookieGuideDataModel *model = guide->dataModel();
    QTemporaryDir generated;
    bool usedBuilt = true;
    for (qsizetype step = 0; step < model->count(); ++step) {
        QMovie *movie = model->getMovie(step);
        if (movie && movie->frameCount() > 1)
            continue;
        usedBuilt = false;
        const QString path = generated.filePath(QStringLiteral("step_%1.gif").arg(step));
        if (!movie || !qovtest::writeAnimatedGif(path, generatedFrames(int(step)), 4)) {
            std::fprintf(stderr, "guide_card: cannot prepare the movie of step %lld\n",
                static_cast<long long>(step));
            return 1;
        }
        movie->setFileName(path);
    }

    RookieGuidePageTopCard card;
    card.resize(card.sizeHint());
    card.show();
    if (card.devicePixelRatioF() != 2.0) {
        std::fprintf(
            stderr, "guide_card: the card paints at ratio %.2f, not 2\n", card.devicePixelRatioF());
        return 1;
    }
    QImage target(card.size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);

    std::vector<double> first;
    std::vector<double> later;
    int totalFrames = 0;
    for (qsizetype step = 0; step < model->count(); ++step) {
        guide->setCurrentPageIndex(step);
        QMovie *movie = card.targetMovie();
        if (!movie || movie->frameCount() <= 0) {
            std::fprintf(
                stderr, "guide_card: step %lld has no frames\n", static_cast<long long>(step));
            return 1;
        }
        movie->setPaused(true);
        const int frames = movie->frameCount();
        totalFrames += frames;
        for (int loop = 0; loop <= laterLoops; ++loop) {
            for (int frame = 0; frame < frames; ++frame) {
                (loop == 0 ? first : later).push_back(frameMs(*movie, frame, card, target));
            }
        }
    }

    const double firstMs = BenchStats::median(first);
    const double laterMs = BenchStats::median(later);
    const double ratio = firstMs > 0 ? laterMs / firstMs : 0;
    std::printf("guide card at ratio 2, six steps, %d frames (%s), %d later loops\n", totalFrames,
        usedBuilt ? "built animations" : "generated movies", laterLoops);
    std::printf("first loop  %8.3f ms/frame   (decode, scale, draw)\n", firstMs);
    std::printf("later loops %8.3f ms/frame   %.3f x first   (target <= %.1f: %s)\n", laterMs,
        ratio, kTarget, BenchStats::verdict(ratio <= kTarget));
    std::fflush(stdout);
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return 0;
}
