#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class MainStudioWidget;
class QPixmap;
class QWidget;
class SingTrack;

namespace qovtest {

// The frame of a demo program, "<program> <output> [--keep-open]": reads the arguments,
// moves the home folder to a temporary one, makes the application and calls run with the
// absolute output path and whether the window should stay open. Returns the exit code.
// outputName: how the usage line names the output.
int runDemoMain(int argc, char *argv[], const char *program,
    const std::function<int(const QString &output, bool keepOpen)> &run,
    const char *outputName = "<output.png>");
// runDemoMain for a demo that builds the studio's services: they go once run returns, while
// the application object is still there.
int runStudioDemoMain(int argc, char *argv[], const char *program,
    const std::function<int(const QString &output, bool keepOpen)> &run,
    const char *outputName = "<output.png>");

// The program's translations and interface font as at start-up, for the design's Chinese
// interface: a demo shows the texts its checks compare, whatever the machine's locale.
void loadDesignInterfaceLanguage();

// The engine front's reports reach the global state once the studio window exists; a demo
// stands in for it, once per process.
void announceStudioWindow();

// Writes the grab as a PNG at path, creating its folder; prints the size and returns false
// with a message on stderr when it is null or cannot be written.
bool saveGrab(const QPixmap &grab, const QString &path);
// saveGrab of the window's grab.
bool saveWindowGrab(QWidget *window, const QString &path);

// Runs deferred deletions and a few event turns, then waits 50 ms: enough for a demo's
// layouts and short timers to settle before a grab.
void settleDemo();

// Writes the layout as JSON beside the grab at grabPath (<grab's base name>.json) and returns
// that path; empty, with a message on stderr, when it cannot be written.
QString saveLayoutJson(const QString &grabPath, const QJsonObject &layout);

struct DemoGrab
{
    QPixmap pixmap;
    const char *fileName;
};
// A demo's output in folder: each grab, "layout.json", the description on stdout and the
// problem, if any, on stderr. False when something was not saved or the demo found a problem.
bool saveDemoOutput(const QString &folder, const QList<DemoGrab> &grabs, const QJsonObject &layout,
    const QString &description, const QString &problem);

// Replaces the live project by an empty one without tracks at 120 bpm in 4/4 lasting
// durationTicks. The caller keeps the previous project's info to put it back.
void makeDemoProject(int durationTicks);
// The same with one English sing track of the colour (no singer), and returns that track.
std::shared_ptr<SingTrack> makeDemoSingProject(int durationTicks, const QString &trackColour);

// Builds the studio window through the create manager, puts an empty project of
// projectTicks in it (makeDemoProject), shows it at size and settles. Null when no window was
// built; note hears each shortfall.
MainStudioWidget *showDemoStudio(
    QSize size, int projectTicks, const std::function<void(const QString &problem)> &note);

// A fixed-size top-level window filled with colour, to hold a demo's editor.
std::unique_ptr<QWidget> makeDemoWindow(const QString &title, QSize size, const QColor &colour);
// Lays content over the whole of the window, without margins; the window owns it.
void fillDemoWindow(QWidget *window, QWidget *content);

// The widget's rectangle in the coordinates of the window (one of its ancestors).
QRectF windowRect(const QWidget *widget, const QWidget *window);
// The rectangle of the window's first descendant of that object name, in the window's
// coordinates; empty when there is none.
QRectF childRect(const QWidget *window, const char *name);
// [x, y, width, height].
QJsonArray rectJson(const QRectF &r);
// One rectJson each, in order.
QJsonArray rectsJson(const QList<QRectF> &rects);
// "(x, y) wxh".
QString rectText(const QRectF &r);
// "window WxH ratio R; viewport at (x, y) wxh": how a demo's description starts.
QString describeWindow(const QWidget *window, const QRectF &viewport);

} // namespace qovtest
