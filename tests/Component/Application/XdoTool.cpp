/*
 * Drives the windows of a running program from outside: commands go out through xdotool, and
 * pixels come back over a direct xcb connection. windowsOf and geometryOf parse what xdotool
 * prints, and the finders for the main window, dialogs and menus build on those two. Window ids
 * travel as the decimal strings xdotool prints until grabXWindow turns one into a number. The
 * image probes work on a finished grab and return positions relative to it, so the window's corner
 * has to be added before a click. No state is kept between calls, so an answer describes the
 * moment of asking.
 */
#include "Component/Application/XdoTool.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include "Component/Project/Project.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"

namespace studiotest {

// Standard error is merged into the output, so a tool's error text reaches the caller as well. The
// exit code is -1 both when the wait fails and when the tool crashes.
ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Gives the killed process up to a second to end before the QProcess is destroyed.
        process.waitForFinished(1000);
        result.output = QStringLiteral("timed out: ") + program + QLatin1Char(' ')
            + arguments.join(QLatin1Char(' '));
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

ToolRun xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

// The centre is moved to screen coordinates first, as the frames are given in those. A 40x20 spot
// at (10, 10) in a main window at (100, 50) has its centre at (129, 69), so a match spans x 129
// and has its top at y 70 or more.
QString windowBelow(qint64 pid, const QString &mainWindow, const QRect &spot)
{
    const QPoint centre = spot.translated(geometryOf(mainWindow).topLeft()).center();
    for (const QString &window : windowsOf(pid)) {
        const QRect frame = geometryOf(window);
        if (window != mainWindow && frame.left() <= centre.x() && frame.right() >= centre.x()
            && frame.top() > centre.y())
            return window;
    }
    return {};
}

QStringList windowsOf(qint64 pid)
{
    const ToolRun found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--pid"), QString::number(pid)});
    // Each id ends in a newline, and SkipEmptyParts keeps the last one from adding an empty id;
    // empty output gives an empty list.
    return found.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect geometryOf(const QString &window)
{
    const ToolRun shell
        = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    // Moving keeps the size and setting a size keeps the corner, so the lines may come in any
    // order. Other keys are passed over, and output without the four lines leaves the rectangle
    // empty.
    QRect rect;
    for (const QString &line : shell.output.split(QLatin1Char('\n'))) {
        const QStringList pair = line.split(QLatin1Char('='));
        if (pair.size() != 2)
            continue;
        const int value = pair.at(1).toInt();
        if (pair.at(0) == QLatin1String("X"))
            rect.moveLeft(value);
        else if (pair.at(0) == QLatin1String("Y"))
            rect.moveTop(value);
        else if (pair.at(0) == QLatin1String("WIDTH"))
            rect.setWidth(value);
        else if (pair.at(0) == QLatin1String("HEIGHT"))
            rect.setHeight(value);
    }
    return rect;
}

QString mainWindowOf(qint64 pid)
{
    QString best;
    // Starting at 0 with a strict comparison, a window of empty geometry is never picked, and of
    // equal areas the first listed stays.
    int bestArea = 0;
    for (const QString &window : windowsOf(pid)) {
        const QRect rect = geometryOf(window);
        if (rect.width() * rect.height() > bestArea) {
            best = window;
            bestArea = rect.width() * rect.height();
        }
    }
    return best;
}

QStringList dialogsOf(qint64 pid, const QString &mainWindow)
{
    QStringList found;
    for (const QString &window : windowsOf(pid)) {
        if (window != mainWindow && geometryOf(window).width() > 300)
            found.append(window);
    }
    return found;
}

bool openMenuBelowTracks(qint64 pid, const QString &window)
{
    // The arrangement fills the upper two fifths of the edit area; a point near the bottom of
    // that page lies below a new project's tracks.
    const QRect frame = geometryOf(window);
    // In a 1000x800 frame at (0, 0) this is (250, 280): two fifths of 800 is 320, less 40.
    const QPoint below(frame.left() + frame.width() / 4, frame.top() + frame.height() * 2 / 5 - 40);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("mousemove"), QString::number(below.x()), QString::number(below.y()),
        QStringLiteral("click"), QStringLiteral("3")});
    // Counts on the studio's window being the only visible one beforehand; with a dialog already
    // open the count exceeds 1 at once.
    return qovtest::waitUntil([pid] { return windowsOf(pid).size() > 1; });
}

void typeAndReturn(const QString &window, const QString &text)
{
    // The --sync option waits for the focus to arrive, so the first keys do not go to another
    // window.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

bool same(const QImage &image, int x, int y, const QColor &colour)
{
    // The bounds test comes first, since pixelColor has no valid answer outside the image.
    return image.rect().contains(x, y) && image.pixelColor(x, y).rgb() == colour.rgb();
}

int countIn(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test)
{
    int count = 0;
    // Clipping lets callers pass a rectangle that overhangs the image; one wholly outside gives 0.
    const QRect clipped = rect & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

QRect boxOf(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    // A null rectangle united with a pixel is that pixel, so the first hit sets the box and later
    // ones widen it.
    QRect box;
    const QRect rect = area & image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (test(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QList<QRect> menuTitlesIn(const QImage &studio)
{
    constexpr int kTopBarHeight = 54;
    const auto bright = [](QColor c) { return c.lightness() > 120; };
    QList<QRect> runs;
    int lastInked = -1000;
    for (int x = 0; x < studio.width() / 2; ++x) {
        const QRect column = boxOf(studio, QRect(x, 0, 1, kTopBarHeight), bright);
        if (column.isEmpty())
            continue;
        // Up to 6 dark columns are bridged: after ink at x 20, ink at 27 extends the run and ink
        // at 28 starts a new one.
        if (!runs.isEmpty() && x - lastInked <= 7)
            runs.last() |= column;
        else
            runs.append(column);
        lastInked = x;
    }
    // Runs are sifted by width before the first four are taken, so a narrow mark to the left does
    // not use up a title's place.
    QList<QRect> titles;
    for (const QRect &run : runs) {
        if (run.width() >= 16 && run.width() <= 80)
            titles.append(run);
    }
    return titles.mid(0, 4);
}

namespace {
const QColor kCornerFill(0x20, 0x22, 0x26);
const QColor kCornerBorder(0x34, 0x37, 0x40);
constexpr int kArrangementRulerHeight = 40;
} // namespace

std::optional<QPoint> findArrangement(const QImage &image, int headerWidth)
{
    // Offsets of the border lines from the corner. With a header width of 200 the border column is
    // at x + 199 and the border row at y + 39, which leaves a fill of 199x39.
    const int right = headerWidth - 1;
    const int bottom = kArrangementRulerHeight - 1;
    // Below the window's top bar (54 px) and vision bar (58 px), whose overview is framed
    // in the same colours.
    for (int y = 112; y + bottom < image.height(); ++y) {
        for (int x = 0; x + right < image.width(); ++x) {
            // Four single pixels are tested first, so the full counts below run only where all
            // four match.
            if (!same(image, x, y, kCornerFill) || !same(image, x + right, y, kCornerBorder)
                || !same(image, x, y + bottom, kCornerBorder)
                || !same(image, x + right - 1, y + bottom - 1, kCornerFill))
                continue;
            const QRect fill(x, y, right, bottom);
            const bool filled = countIn(image, fill, [](QColor c) {
                return c.rgb() == kCornerFill.rgb();
            }) == fill.width() * fill.height();
            const bool framed = countIn(image, QRect(x + right, y, 1, kArrangementRulerHeight),
                                    [](QColor c) { return c.rgb() == kCornerBorder.rgb(); })
                    == kArrangementRulerHeight
                && countIn(image, QRect(x, y + bottom, headerWidth, 1),
                       [](QColor c) { return c.rgb() == kCornerBorder.rgb(); })
                    == headerWidth;
            if (filled && framed)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

bool isPaletteColour(QColor c)
{
    for (const QString &name : Project::colors) {
        if (QColor(name).rgb() == c.rgb())
            return true;
    }
    return false;
}

QImage grabXWindow(const QString &window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // Releases the connection on every return below, the one after a failed connect included.
    struct Disconnect
    {
        xcb_connection_t *connection;
        ~Disconnect() { xcb_disconnect(connection); }
    } disconnect {connection};
    if (xcb_connection_has_error(connection))
        return {};
    const xcb_window_t id = window.toUInt();
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!geometry)
        return {};
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, uint16_t(width),
            uint16_t(height), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    const int length = xcb_get_image_data_length(reply);
    // Exactly four bytes a pixel means rows without padding, which the offset y * width * 4 relies
    // on; other layouts give the null image.
    if ((reply->depth == 24 || reply->depth == 32) && length == width * height * 4) {
        // RGB32 disregards the fourth byte, so what the server leaves there does not affect colour
        // comparisons.
        image = QImage(width, height, QImage::Format_RGB32);
        const uint8_t *data = xcb_get_image_data(reply);
        for (int y = 0; y < height; ++y)
            std::memcpy(
                image.scanLine(y), data + std::size_t(y) * width * 4, std::size_t(width) * 4);
    }
    std::free(reply);
    return image;
}

QString windowTitled(qint64 pid, const QString &title)
{
    for (const QString &window : windowsOf(pid)) {
        if (xdotool({QStringLiteral("getwindowname"), window}).output.trimmed() == title)
            return window;
    }
    return {};
}

bool clickUntil(
    const std::function<QPoint()> &point, const std::function<bool()> &done, int timeoutMs)
{
    return qovtest::waitUntil(
        [&] {
            // Tested before each click, so nothing is clicked once done holds. The point is asked
            // for anew each round, so a target that moves is followed.
            if (done())
                return true;
            const QPoint at = point();
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")});
            return qovtest::waitUntil(done, 3000);
        },
        timeoutMs);
}

bool answerQuestionsUntil(qint64 pid, const std::function<bool()> &done, QString *mainWindow,
    int windowTimeoutMs, int timeoutMs)
{
    QString window;
    const bool grown = qovtest::waitUntil(
        [&] {
            // Looked up on each try, since another window may be the largest at first; the second
            // wait keeps the id found last.
            window = mainWindowOf(pid);
            return !window.isEmpty() && geometryOf(window).height() > 300;
        },
        windowTimeoutMs);
    // Set before the second wait, so the caller has the window even when done never holds.
    if (mainWindow)
        *mainWindow = grown ? window : QString();
    if (!grown)
        return false;
    return qovtest::waitUntil(
        [&] {
            // The round of clicks comes before done is tested, so a question that is open on entry
            // is clicked even if done holds already.
            for (const QString &dialog : dialogsOf(pid, window)) {
                const QRect question = geometryOf(dialog);
                if (question.height() >= 400)
                    continue;
                // For a 400x200 dialog at (100, 100) the click lands at (420, 261), as bottom() is
                // 299.
                xdotool({QStringLiteral("mousemove"),
                    QString::number(question.left() + question.width() - 80),
                    QString::number(question.bottom() - 38), QStringLiteral("click"),
                    QStringLiteral("1")});
            }
            return qovtest::waitUntil(done, 2000);
        },
        timeoutMs);
}

namespace {
const QColor kLoginFooter(0x29, 0x2C, 0x32);
const QColor kAgreementTicked(0x2B, 0xC8, 0xA1);
} // namespace

std::optional<QPoint> googleButtonIn(const QImage &grab)
{
    // Rows with at least 250 near-white pixels merge into a band while they touch. Rows 100 to 139
    // and 160 to 199 make two bands, and the returned point has y 119, the middle of the first.
    QList<QRect> bands;
    for (int y = 0; y < grab.height(); ++y) {
        int left = grab.width();
        int right = -1;
        int whites = 0;
        for (int x = 0; x < grab.width(); ++x) {
            if (qovtest::channelDistance(grab.pixelColor(x, y), Qt::white) <= 2) {
                ++whites;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (whites < 250)
            continue;
        const QRect row(left, y, right - left + 1, 1);
        if (!bands.isEmpty() && bands.last().bottom() == y - 1)
            bands.last() |= row;
        else
            bands.append(row);
    }
    if (bands.size() < 2)
        return std::nullopt;
    return bands.first().center();
}

std::optional<QPoint> agreementBoxIn(const QImage &grab, const QColor &colour)
{
    const QRect footer(0, grab.height() - 60, 80, 60);
    QRect box;
    int count = 0;
    // A grab less than 60 px high puts the footer's top below zero, hence the clamp.
    for (int y = std::max(0, footer.top()); y <= footer.bottom(); ++y) {
        for (int x = 0; x <= footer.right() && x < grab.width(); ++x) {
            if (qovtest::channelDistance(grab.pixelColor(x, y), colour) <= 12) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    // At least 10 matching pixels are needed, so a few chance matches do not pass for a box.
    if (count < 10)
        return std::nullopt;
    return box.center();
}

std::optional<QPoint> untickedAgreementBoxIn(const QImage &grab)
{
    // The expected colour is computed by blending; its red part, for one, lies halfway between 255
    // and 41, at 148.
    return agreementBoxIn(grab, qovtest::over(Qt::white, 0.5, kLoginFooter));
}

bool agreementTicked(const QString &login)
{
    const QImage now = grabXWindow(login);
    return !now.isNull() && agreementBoxIn(now, kAgreementTicked).has_value();
}

QImage grabWithGoogleButton(const QString &login, int timeoutMs)
{
    QImage grab;
    const bool shown = qovtest::waitUntil(
        [&] {
            // The grab that passed the test is the one returned, so the caller's later probes see
            // the same pixels.
            grab = grabXWindow(login);
            return !grab.isNull() && googleButtonIn(grab).has_value();
        },
        timeoutMs);
    return shown ? grab : QImage();
}

ToolRun earlierGoogleSignIn(const StandinServer &standin)
{
    const QByteArray verifier = "an-earlier-sign-in-verifier-of-enough-length";
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("earlier"));
    // In PKCE the S256 challenge is the SHA-256 of the verifier in base64url without padding; the
    // verifier itself is not sent here.
    query.addQueryItem(QStringLiteral("code_challenge"),
        QString::fromLatin1(
            QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("redirect_uri"), QStringLiteral("qovstudio://google_login"));
    QUrl page = standin.httpsUrl(QStringLiteral("/login/google"));
    page.setQuery(query);
    // curl drops the body, prints the status alone and, without -L, follows no redirect, so a 302
    // shows as such. With -sS a connection error still adds its text to the output.
    return runTool(QStringLiteral("curl"),
        {QStringLiteral("-sS"), QStringLiteral("--cacert"), standin.caPath(), QStringLiteral("-o"),
            QStringLiteral("/dev/null"), QStringLiteral("-w"), QStringLiteral("%{http_code}"),
            page.toString(QUrl::FullyEncoded)});
}

} // namespace studiotest
