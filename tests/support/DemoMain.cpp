/*
 * Gives demo programs a common frame: argument parsing, a temporary home folder, the application
 * object, a known project and studio window, and PNG and JSON output. Control enters at
 * runDemoMain, or at runStudioDemoMain when singletons must go before the application does, and
 * passes to the demo's own run function, from which the other helpers can be called. Those helpers
 * act on process-wide singletons such as Project and CreateManager, so a project set by one is
 * what the others see. Failures to write are printed on stderr and turned into return values.
 */
#include "support/DemoMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPalette>
#include <QPixmap>
#include <QSaveFile>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace qovtest {

// Needs the application object, since the translations are loaded for qApp. The language is set
// before the load, so that the load meets the Chinese setting; without a settings plugin only the
// load runs.
void loadDesignInterfaceLanguage()
{
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->general()->setInterfaceLanguage(InterfaceLanguageNS::InterfaceLanguage::Chinese);
    LocalizePlugin::instance()->loadLocalizationFiles(qApp);
}

// Parses before anything is created, so --help and wrong arguments end without a home folder or an
// application. This function's own exit codes are 0 for --help, 2 for wrong arguments and 1 when
// the home folder cannot be made; otherwise run's code is passed on. "a.png --keep-open" calls run
// with the absolute path and true, while "a.png b.png" returns 2.
int runDemoMain(int argc, char *argv[], const char *program,
    const std::function<int(const QString &output, bool keepOpen)> &run, const char *outputName)
{
    const auto usage = [program, outputName] {
        std::fprintf(stderr, "usage: %s %s [--keep-open]\n", program, outputName);
    };
    QString output;
    bool keepOpen = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--keep-open")) {
            keepOpen = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            usage();
            return 0;
        } else if (arg.startsWith(QLatin1Char('-')) || !output.isEmpty()) {
            // Qt's own options, such as -platform, end here too, because the application has not
            // taken its arguments out of argv yet.
            std::fprintf(stderr, "unexpected argument: %s\n", argv[i]);
            usage();
            return 2;
        } else {
            output = arg;
        }
    }
    if (output.isEmpty()) {
        usage();
        return 2;
    }
    // Resolved before the home folder moves, so a relative path means the caller's folder.
    output = QFileInfo(output).absoluteFilePath();

    // Declared before the application and so destroyed after it: the application starts and ends
    // with the temporary home in place.
    TempHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    return run(output, keepOpen);
}

int runStudioDemoMain(int argc, char *argv[], const char *program,
    const std::function<int(const QString &output, bool keepOpen)> &run, const char *outputName)
{
    // The wrapper may hold run by reference, because runDemoMain calls it before returning.
    // destroyAll happens inside the wrapper, as the application is a local of runDemoMain and is
    // gone once that returns.
    return runDemoMain(
        argc, argv, program,
        [&run](const QString &output, bool keepOpen) {
            const int code = run(output, keepOpen);
            if (SingletonHelper *helper = singletonHelper())
                helper->destroyAll();
            return code;
        },
        outputName);
}

bool saveDemoOutput(const QString &folder, const QList<DemoGrab> &grabs, const QJsonObject &layout,
    const QString &description, const QString &problem)
{
    const QDir dir(folder);
    bool saved = true;
    for (const DemoGrab &grab : grabs)
        saved = saveGrab(grab.pixmap, dir.filePath(QLatin1String(grab.fileName))) && saved;
    // No image of this name is written here; saveLayoutJson only derives "layout.json" from it. It
    // does not create the folder, which the grabs above have done through saveGrab.
    if (saveLayoutJson(dir.filePath(QStringLiteral("layout.png")), layout).isEmpty())
        saved = false;
    std::printf("%s\n", qPrintable(description));
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return saved && problem.isEmpty();
}

// Starts from the current project's info, so whatever is not reset here carries over.
void makeDemoProject(int durationTicks)
{
    ProjectInfo info = Project::instance()->getProjectInfo();
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    Project::changeProject(info);
    // Fetched after the change, so that the beats and the duration go to the project now in place.
    Project *project = Project::instance();
    project->setBeatsPerBar(4);
    project->setDuration(durationTicks);
}

std::shared_ptr<SingTrack> makeDemoSingProject(int durationTicks, const QString &trackColour)
{
    makeDemoProject(durationTicks);
    Project *project = Project::instance();
    auto track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        trackColour, EmptySinger::defaultInfo(), LanguageNS::Language::ENG));
    project->addTrack(track);
    return track;
}

void announceStudioWindow()
{
    static bool announced = false;
    if (announced)
        return;
    // Set before the signal, so that a call made from a slot or from the event turn below returns
    // at once.
    announced = true;
    // Touched first so that the state exists when the signal goes out.
    TimelineGlobalState::instance();
    Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    QCoreApplication::processEvents();
}

bool saveGrab(const QPixmap &grab, const QString &path)
{
    // The tests run in order and stop at the first failure: a null grab creates no folder, and a
    // folder that cannot be made means no save.
    if (grab.isNull() || !QDir().mkpath(QFileInfo(path).absolutePath())
        || !grab.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // A pixmap's size is in device pixels: an 800x600 window grabbed at ratio 2 is printed as
    // 1600x1200.
    std::printf("%s (%dx%d device pixels)\n", qPrintable(path), grab.width(), grab.height());
    return true;
}

bool saveWindowGrab(QWidget *window, const QString &path)
{
    return saveGrab(window->grab(), path);
}

void settleDemo()
{
    // processEvents alone leaves deferred deletions pending, so they are sent explicitly. Several
    // rounds are run because a deletion or a layout pass can post further events.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

QString saveLayoutJson(const QString &grabPath, const QJsonObject &layout)
{
    const QFileInfo grab(grabPath);
    // Only the last suffix is replaced: "out/demo.v2.png" gives "out/demo.v2.json".
    const QString path
        = grab.path() + QLatin1Char('/') + grab.completeBaseName() + QStringLiteral(".json");
    // QSaveFile puts the file in place only on commit, so a failed write leaves an earlier layout
    // file as it was.
    QSaveFile json(path);
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(layout).toJson()) < 0
        || !json.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return QString();
    }
    return path;
}

// Only a missing window ends this early. A wrong size or an unexposed window is passed to note and
// the studio is still returned, so the caller has to collect the notes to know of it.
MainStudioWidget *showDemoStudio(
    QSize size, int projectTicks, const std::function<void(const QString &problem)> &note)
{
    CreateManager *create = CreateManager::instance();
    create->constructMainStudioWidget();
    MainStudioWidget *studio = create->getMainStudioWidget();
    if (!studio) {
        note(QStringLiteral("the create manager built no studio window"));
        return nullptr;
    }
    // The old project is unloaded before the replacement and the load is announced after it, so
    // that listeners to projectLoaded find the new project. Without a project IO the project is
    // replaced unannounced.
    RIRProjectIO *io = RIRProjectIO::instance();
    if (io)
        io->unloadCurrentProject();
    makeDemoProject(projectTicks);
    if (io)
        Q_EMIT io->projectLoaded();
    studio->showNormal();
    studio->setGeometry(QRect(QPoint(0, 0), size));
    // A window system may apply a resize later or refuse it, so the size is polled for up to 20
    // seconds.
    if (!waitUntil([studio, size] { return studio->size() == size; }, 20000))
        note(QStringLiteral("the window is not %1x%2").arg(size.width()).arg(size.height()));
    if (!QTest::qWaitForWindowExposed(studio))
        note(QStringLiteral("the window was not exposed"));
    settleDemo();
    return studio;
}

std::unique_ptr<QWidget> makeDemoWindow(const QString &title, QSize size, const QColor &colour)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->setFixedSize(size);
    QPalette palette = window->palette();
    // Both roles get the colour, because children inherit the palette and views or text fields
    // paint with Base rather than Window.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    return window;
}

void fillDemoWindow(QWidget *window, QWidget *content)
{
    // A widget takes only one layout, so the window must not have one yet. Adding content makes it
    // the window's child.
    auto *box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(content);
}

QRectF windowRect(const QWidget *widget, const QWidget *window)
{
    return QRectF(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

QRectF childRect(const QWidget *window, const char *name)
{
    // The search is recursive and finds hidden widgets as well, so a returned rectangle does not
    // prove that the child is visible.
    const auto *child = window->findChild<QWidget *>(QString::fromLatin1(name));
    return child ? windowRect(child, window) : QRectF();
}

QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonArray rectsJson(const QList<QRectF> &rects)
{
    QJsonArray out;
    for (const QRectF &r : rects)
        out.append(rectJson(r));
    return out;
}

QString rectText(const QRectF &r)
{
    // Numbers take Qt's default format of six significant digits: a rectangle at 1.5, 2 of size 30
    // by 40 reads "(1.5, 2) 30x40".
    return QStringLiteral("(%1, %2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Sizes and positions are in logical pixels; multiplied by the ratio they match the device pixels
// that saveGrab prints.
QString describeWindow(const QWidget *window, const QRectF &viewport)
{
    return QStringLiteral("window %1x%2 ratio %3; viewport at (%4, %5) %6x%7")
        .arg(window->width())
        .arg(window->height())
        .arg(window->devicePixelRatioF())
        .arg(viewport.left())
        .arg(viewport.top())
        .arg(viewport.width())
        .arg(viewport.height());
}

} // namespace qovtest
