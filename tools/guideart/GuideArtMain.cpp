// Draws the guides' pictures into a folder at build time:
//   guideart_gen stills <folder>
//       Newbie/background_1..4.png, Newbie/check_mark.png, Rookie/hint_image.png
//   guideart_gen frames <zh|jp|en> <step 1..6> <folder>
//       frame_00.png ... of one step's animation, which ffmpeg packs into a WebP
#include "StepAnimation.h"
#include "Stills.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool save(const QImage &image, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A failed run leaves no half-written picture for the resource compiler to take.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

int usage()
{
    QTextStream(stderr) << "usage: guideart_gen stills <folder>\n"
                           "       guideart_gen frames <zh|jp|en> <step 1..6> <folder>\n";
    return 2;
}

int fail(const QString &path)
{
    QTextStream(stderr) << "guideart_gen: cannot write " << path << '\n';
    return 1;
}

int writeStills(const QDir &out)
{
    for (int page = 1; page <= guideart::kIntroPageCount; ++page) {
        const QString path = out.filePath(QStringLiteral("Newbie/background_%1.png").arg(page));
        if (!save(guideart::introBackground(page), path))
            return fail(path);
    }
    const QString mark = out.filePath(QStringLiteral("Newbie/check_mark.png"));
    if (!save(guideart::checkMark(), mark))
        return fail(mark);
    const QString hint = out.filePath(QStringLiteral("Rookie/hint_image.png"));
    if (!save(guideart::entrancePicture(), hint))
        return fail(hint);
    return 0;
}

int writeFrames(const QString &lang, int step, const QString &folder)
{
    // ffmpeg reads frame_NN.png until one is missing: stale frames of an earlier, longer run
    // would join the animation.
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        return fail(folder);
    for (int frame = 0; frame < guideart::kStepFrameCount; ++frame) {
        const QString path = dir.filePath(QStringLiteral("frame_%1.png").arg(frame, 2, 10, QLatin1Char('0')));
        if (!save(guideart::stepFrame(lang, step, frame), path))
            return fail(path);
    }
    return 0;
}

// The offscreen platform asks for a runtime folder that a build never needs; its complaint
// would fill the build log once per command.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("stills"))
        return writeStills(QDir(args.at(1)));
    if (args.size() == 4 && args.at(0) == QLatin1String("frames")) {
        bool ok = false;
        const int step = args.at(2).toInt(&ok);
        if (!ok || step < 1 || step > guideart::kStepCount || !guideart::isStepLanguage(args.at(1)))
            return usage();
        return writeFrames(args.at(1), step, args.at(3));
    }
    return usage();
}
