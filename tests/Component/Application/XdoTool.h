#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class StandinServer;

// The real program's windows on the test's own X server, found and driven with xdotool as a
// user's pointer and keys would.
namespace studiotest {

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

// Runs a command line tool to its end; a run past the timeout is killed and says so.
ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs = 20000);
ToolRun xdotool(const QStringList &arguments);

// The visible windows of the process, by X window id.
QStringList windowsOf(qint64 pid);
QRect geometryOf(const QString &window);
// The process's other window that opened below a spot of its main window (a menu under its
// title), the spot given in the main window's coordinates; empty while there is none.
QString windowBelow(qint64 pid, const QString &mainWindow, const QRect &spot);
// The process's largest visible window: the studio's.
QString mainWindowOf(qint64 pid);
// The process's windows wider than 300 px other than the studio's: its dialogs.
QStringList dialogsOf(qint64 pid, const QString &mainWindow);

// The process's visible window of that title; empty when none shows.
QString windowTitled(qint64 pid, const QString &title);
// A click that comes before its window takes pointer events is lost: clicks the point again
// until done holds, giving each click 3 s; false when it never does.
bool clickUntil(
    const std::function<QPoint()> &point, const std::function<bool()> &done, int timeoutMs = 30000);

// Answers the process's questions: once the studio's window (its largest) is taller than
// 300 px, clicks the right-hand button of its dialogs shorter than 400 px until done holds,
// giving each round of clicks 2 s. False when the window has not grown so within
// windowTimeoutMs or done has not held within timeoutMs; the studio's window in mainWindow.
bool answerQuestionsUntil(qint64 pid, const std::function<bool()> &done,
    QString *mainWindow = nullptr, int windowTimeoutMs = 90000, int timeoutMs = 60000);

// Probes of the login window and its grabs.
// The centre of the first of the white row buttons (Google above the SMS one); none until both
// show, so a form still waiting for its options is not clicked.
std::optional<QPoint> googleButtonIn(const QImage &grab);
// The centre of the agreement box, at the left of the footer, drawn in the colour; none when the
// footer shows no such box.
std::optional<QPoint> agreementBoxIn(const QImage &grab, const QColor &colour);
// The agreement box while unticked: white at half over the footer's fill.
std::optional<QPoint> untickedAgreementBoxIn(const QImage &grab);
// Whether the login window shows its agreement box ticked.
bool agreementTicked(const QString &login);
// A grab of the login window once its Google button shows; a null image when it has not
// within the timeout.
QImage grabWithGoogleButton(const QString &login, int timeoutMs = 20000);

// Asks the stand-in's Google sign-in page with curl as an earlier sign-in of its account did
// (state "earlier", a verifier's S256 challenge, the program's callback), so that the account
// has signed in once before; curl's run, its output the HTTP status ("302" when taken).
ToolRun earlierGoogleSignIn(const StandinServer &standin);

// Right-clicks the arrangement of the studio's window below a new project's tracks and waits
// until the context menu opens; false when none does.
bool openMenuBelowTracks(qint64 pid, const QString &window);
// Focuses the window, types the text key by key and presses Return.
void typeAndReturn(const QString &window, const QString &text);

// The window's pixels as the X server holds them, 32 bits a pixel: a 24-bit TrueColor window,
// or the 32-bit one with alpha that a translucent window gets (its transparent corners read
// black); a null image when they cannot be read.
QImage grabXWindow(const QString &window);

// Probes of the windows' grabs.
bool same(const QImage &image, int x, int y, const QColor &colour);
// How many pixels of the rectangle pass the test.
int countIn(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test);
// The bounding box of the rectangle's pixels that pass the test; empty when none does.
QRect boxOf(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test);
// The first four menu titles of the top bar in a grab of the studio's window, left to right:
// runs of bright columns in its left half, set apart by more than a character's inner gap, as
// wide as two characters and an arrow.
QList<QRect> menuTitlesIn(const QImage &studio);
// The top-left corner of the arrangement in a grab of the studio's window: the corner piece
// above the header column (header width x the 40 px ruler) in #202226, with its right column
// and bottom row in #343740.
std::optional<QPoint> findArrangement(const QImage &image, int headerWidth);
// Whether the colour is one of the project's track colours.
bool isPaletteColour(QColor c);

} // namespace studiotest
