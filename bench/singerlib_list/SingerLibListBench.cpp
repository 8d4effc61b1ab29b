// The singer pane's list over 400 official singers, each with two or three of twelve style
// labels and its own 300 x 300 head picture (a shaded ground with a figure, as the server's
// thumbnails are), in a 214 x 900 window, on the tests' fake engine front.
//
// Prints the ms of a keystroke (the keyword grows by one letter: the filter scores every
// singer and every section refreshes) against the same refresh with no filter, and the ms of
// a warm repaint of the list (every cache in place) against a cold one (every item's head
// picture dropped first, as after a change of the screen's pixel ratio); targets: keystroke
// <= 1.5x the refresh, warm <= 0.3x cold. QOV_BENCH_ROUNDS and QOV_BENCH_FRAMES (per round)
// lower the work for profilers; QOV_BENCH_SPLIT also prints a warm paint of the filter area,
// of the list area and of one item, to see where a paint goes.
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "../support/BenchApplication.h"
#include "../support/BenchStats.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"

namespace {

constexpr int kSingers = 400;
constexpr int kPictureSize = 300;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 20;
constexpr double kKeystrokeTarget = 1.5;
constexpr double kWarmTarget = 0.3;
const char *const kLabels[] = {
    "流行", "抒情", "摇滚", "明亮", "温柔", "说唱", "民谣", "古风", "电子", "爵士", "少年", "御姐"};

using BenchStats::positiveEnv;
using BenchStats::verdict;

// A thumbnail of its own for singer n: a shaded ground of its hue with a light figure.
QImage headPicture(int n)
{
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32);
    const QColor ground = QColor::fromHsv((n * 37) % 360, 140, 200);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(kPictureSize * 0.4, kPictureSize * 0.3, kPictureSize);
    shade.setColorAt(0, ground.lighter(130));
    shade.setColorAt(1, ground.darker(160));
    painter.fillRect(image.rect(), shade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 240, 225));
    painter.drawEllipse(QPointF(150, 110), 55, 60);
    painter.drawEllipse(QRectF(40, 190, 220, 200));
    return image;
}

void registerSingers()
{
    QStringList styles;
    for (int n = 0; n < kSingers; ++n) {
        QJsonArray labels;
        for (int k = 0; k < 2 + n % 2; ++k)
            labels.append(QString::fromUtf8(kLabels[(n * 5 + k * 7) % 12]));
        const auto singer = OfficialSinger::registerSinger({{"code", 1000 + n},
            {"name", QStringLiteral("Singer %1 %2").arg(n).arg(QChar(u'A' + n % 26))},
            {"language",
                n % 3 == 0       ? "CHN"
                    : n % 3 == 1 ? "JPN"
                                 : "ENG"},
            {"label", labels}, {"is_new", n % 50 == 0}});
        if (singer)
            singer->setHead(headPicture(n));
    }
    for (const char *label : kLabels)
        styles.append(QString::fromUtf8(label));
    OfficialSinger::setStyles(styles);
}

void flushEvents(QApplication &app)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication bench(argc, argv);
    if (!bench.isValid())
        return 1;
    QApplication &app = bench.app();
    const int rounds = positiveEnv("QOV_BENCH_ROUNDS", kRounds);
    const int frames = positiveEnv("QOV_BENCH_FRAMES", kFramesPerRound);
    registerSingers();

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new SingerLibListWidget(&window);
    layout->addWidget(list);
    window.resize(214, 900);
    window.show();
    flushEvents(app);
    SingerLibListSearchFilter *filter = list->searchFilter();
    const QList<BaseSingerItem *> items
        = list->listArea()->officialSingerContent()->singerItemList();
    if (items.size() != kSingers) {
        std::fprintf(stderr, "set-up failed: %lld items for %d singers\n",
            static_cast<long long>(items.size()), kSingers);
        return 1;
    }

    // A keystroke: the keyword "S", "Si", ... "Singer 1" and back, every one a real change
    // that still matches many singers. Rounds of both alternate, so that both meet the same
    // state of a busy machine; the ratio is the median of the rounds' ratios.
    const QString typed = QStringLiteral("Singer 1");
    std::vector<double> keystrokeRounds;
    std::vector<double> refreshRounds;
    std::vector<double> keystrokeRatios;
    int typedCount = 0;
    for (int round = 0; round < rounds; ++round) {
        const double refresh = BenchStats::medianFrameMs(
            1, frames, [&](int) { list->filterSingersByActiveFilter(); });
        const double keystroke = BenchStats::medianFrameMs(1, frames, [&](int) {
            const int length = 1 + typedCount++ % typed.size();
            filter->setKeywordFilter(typed.left(length));
        });
        filter->resetKeywordFilter();
        refreshRounds.push_back(refresh);
        keystrokeRounds.push_back(keystroke);
        keystrokeRatios.push_back(refresh > 0 ? keystroke / refresh : 0.0);
    }
    const double refreshMs = BenchStats::median(refreshRounds);
    const double keystrokeMs = BenchStats::median(keystrokeRounds);

    // Through the window's backing store, as the screen is painted: QWidget::render into an
    // image would also walk all 400 items and their labels on every call, on screen or not.
    const auto paintList = [&] { list->repaint(); };
    paintList(); // the first paint builds every cache
    const double warmMs = BenchStats::medianFrameMs(rounds, frames, [&](int) { paintList(); });
    const double coldMs = BenchStats::medianFrameMs(rounds, frames, [&](int) {
        for (BaseSingerItem *item : items)
            item->updateHead();
        paintList();
    });
    if (qEnvironmentVariableIsSet("QOV_BENCH_SPLIT")) {
        QImage part(list->size() * list->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        part.setDevicePixelRatio(list->devicePixelRatio());
        for (QWidget *w : {static_cast<QWidget *>(list->filterArea()),
                 static_cast<QWidget *>(list->listArea()), static_cast<QWidget *>(items.at(0))}) {
            const double ms
                = BenchStats::medianFrameMs(rounds, frames, [&](int) { w->render(&part); });
            std::printf("  %s %.3f ms\n", w->metaObject()->className(), ms);
        }
    }
    flushEvents(app);

    const double keystrokeRatio = BenchStats::median(keystrokeRatios);
    const double warmRatio = coldMs > 0 ? warmMs / coldMs : 0.0;
    std::printf("list %d x %d, %d official singers, %d px head pictures, rounds %d x %d\n",
        list->width(), list->height(), kSingers, kPictureSize, rounds, frames);
    std::printf("refresh unfiltered      %.3f ms   (baseline)\n", refreshMs);
    std::printf("keystroke               %.3f ms   %.3f x refresh   (target <= %g: %s)\n",
        keystrokeMs, keystrokeRatio, kKeystrokeTarget, verdict(keystrokeRatio <= kKeystrokeTarget));
    std::printf("cold paint              %.3f ms   (baseline)\n", coldMs);
    std::printf("warm paint              %.3f ms   %.3f x cold   (target <= %g: %s)\n", warmMs,
        warmRatio, kWarmTarget, verdict(warmRatio <= kWarmTarget));
    std::fflush(stdout);
    return 0;
}
