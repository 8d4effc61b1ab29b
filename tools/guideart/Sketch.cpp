/*
 * Draws the building blocks of the guide pictures: colour mixing, easing, font choice, and
 * painters for a sketched studio window. The geometry methods of TopBar, Tracks and PianoRoll give
 * the rectangles that their own paint methods fill, and a caller can aim a pointer or a click ring
 * at the same ones. The functions that take a QPainter restore what they change, so the caller's
 * pen, brush, font and clip survive. Nothing is kept between calls.
 */
#include "Sketch.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace guideart {

// Alpha is mixed like the other channels; t = 0 gives a and t = 1 gives b. t is not clamped, so
// outside 0..1 a channel can leave 0..255. White mixed with the panel colour at 0.25 takes red
// from 255 towards 41, to 201.5, which rounds to 202.
QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
        channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

// Replaces the alpha that c had instead of scaling it. c is a copy, so the shared colour constants
// stay as they are.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

double phase(double frame, double from, double to)
{
    // An empty or reversed span becomes a plain step at `to`, which also avoids a division by
    // zero.
    if (to <= from)
        return frame >= to ? 1 : 0;
    const double t = std::clamp((frame - from) / (to - from), 0.0, 1.0);
    // The slope is zero at both ends, so moves start and stop gently. phase(7, 6, 10) has t = 0.25
    // and gives 0.0625 * 2.5 = 0.156.
    return t * t * (3 - 2 * t);
}

QPointF lerp(const QPointF &a, const QPointF &b, double t)
{
    return a + (b - a) * t;
}

QFont captionFont(const QString &lang, int pixelSize, bool bold)
{
    // Any language but "zh" gets the Japanese face, English included.
    QFont font(lang == QLatin1String("zh") ? QStringLiteral("Noto Sans CJK SC")
                                           : QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont fittedFont(const QString &lang, const QString &text, int pixelSize, double width, bool bold)
{
    QFont font = captionFont(lang, pixelSize, bold);
    // Shrinks one pixel at a time and stops at 10 even if the text is still too wide, so a very
    // long text can overrun the width.
    while (font.pixelSize() > 10 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void drawPointer(QPainter &p, const QPointF &tip, double size)
{
    // The outline is written for a 24-unit arrow with its tip at the origin, so translating to
    // `tip` puts the point exactly there. At size 34 a unit is about 1.42 px, and the pen and the
    // shadow offset grow with it.
    const double s = size / 24;
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 19);
    arrow.lineTo(4.6, 14.8);
    arrow.lineTo(8, 22.5);
    arrow.lineTo(11.2, 21);
    arrow.lineTo(7.9, 13.6);
    arrow.lineTo(14, 13.6);
    arrow.closeSubpath();
    p.save();
    p.translate(tip);
    p.scale(s, s);
    // A soft shadow keeps the white arrow readable over white parts.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(arrow.translated(1.2, 1.6));
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.restore();
}

void drawClick(QPainter &p, const QPointF &at, double progress, double radius)
{
    if (progress <= 0 || progress >= 1)
        return;
    p.save();
    p.setBrush(withAlpha(colours::accent, 0.25 * (1 - progress)));
    p.setPen(QPen(withAlpha(colours::accent, 1 - progress), 3));
    const double r = radius * (0.35 + 0.65 * progress);
    p.drawEllipse(at, r, r);
    p.restore();
}

QRectF TopBar::playButton() const
{
    // On a bar 60 px high this is 37.2 px across. paint places the neighbouring buttons and the
    // time display relative to it.
    const double d = rect.height() * 0.62;
    return QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
}

QRectF TopBar::exportButton() const
{
    const double d = rect.height() * 0.56;
    return QRectF(rect.right() - d - rect.height() * 0.28, rect.center().y() - d / 2, d, d);
}

// Adds up the widths of the titles to the left, so the box matches the drawn text only if `font`
// is the one given to paint. index must be a valid position in menus, which rules out an empty
// list.
QRectF TopBar::menuTitle(int index, const QFont &font) const
{
    const QFontMetricsF metrics(font);
    const double pad = rect.height() * 0.22;
    double x = rect.left() + rect.height() * 0.25;
    for (int i = 0; i < index; ++i)
        x += metrics.horizontalAdvance(menus.at(i)) + 2 * pad;
    const double w = metrics.horizontalAdvance(menus.at(index)) + 2 * pad;
    return QRectF(x, rect.top() + rect.height() * 0.18, w, rect.height() * 0.64);
}

void TopBar::paint(QPainter &p, const QFont &menuFont) const
{
    p.save();
    p.fillRect(rect, colours::panel);
    p.fillRect(QRectF(rect.left(), rect.bottom() - 2, rect.width(), 2), colours::line);
    const double h = rect.height();

    if (menus.isEmpty()) {
        const double d = h * 0.42;
        for (int i = 0; i < 3; ++i) {
            const QRectF icon(rect.left() + h * 0.3 + i * (d + h * 0.2), rect.center().y() - d / 2, d, d);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? colours::accent : colours::line);
            p.drawRoundedRect(icon, d * 0.25, d * 0.25);
        }
    } else {
        p.setFont(menuFont);
        for (int i = 0; i < menus.size(); ++i) {
            const QRectF title = menuTitle(i, menuFont);
            if (i == openMenu) {
                p.setPen(Qt::NoPen);
                p.setBrush(colours::line);
                p.drawRoundedRect(title, 4, 4);
            }
            p.setPen(i == openMenu ? colours::text : mix(colours::text, colours::panel, 0.25));
            p.drawText(title, Qt::AlignCenter, menus.at(i));
        }
    }

    // Rewind and stop beside the play button, the time display to its right.
    const QRectF play = playButton();
    p.setPen(Qt::NoPen);
    p.setBrush(colours::line);
    const double small = play.width() * 0.72;
    for (int side : {-1, 1}) {
        const QPointF c = play.center() + QPointF(side * play.width() * 1.15, 0);
        p.drawEllipse(c, small / 2, small / 2);
    }
    p.setBrush(colours::muted);
    p.drawRect(QRectF(play.center().x() - play.width() * 1.15 - small * 0.16,
        play.center().y() - small * 0.16, small * 0.32, small * 0.32));
    p.drawRect(QRectF(play.center().x() + play.width() * 1.15 - small * 0.16,
        play.center().y() - small * 0.16, small * 0.32, small * 0.32));
    // While pressed, the button and its symbol swap colours.
    p.setBrush(pressedButton == 0 ? colours::text : colours::accent);
    p.drawEllipse(play);
    p.setBrush(pressedButton == 0 ? colours::accent : colours::text);
    const QPointF c = play.center();
    const double u = play.width() * 0.18;
    if (playing) {
        p.drawRect(QRectF(c.x() - u * 1.1, c.y() - u * 1.2, u * 0.75, u * 2.4));
        p.drawRect(QRectF(c.x() + u * 0.35, c.y() - u * 1.2, u * 0.75, u * 2.4));
    } else {
        QPainterPath triangle;
        // The tip reaches 1.5u to the right and the base 0.9u to the left, which keeps the
        // triangle's centre of mass within 0.1u of the button's centre.
        triangle.moveTo(c.x() - u * 0.9, c.y() - u * 1.4);
        triangle.lineTo(c.x() + u * 1.5, c.y());
        triangle.lineTo(c.x() - u * 0.9, c.y() + u * 1.4);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }
    const QRectF time(play.right() + play.width() * 1.9, rect.center().y() - h * 0.2, h * 1.9, h * 0.4);
    p.setBrush(colours::deep);
    p.drawRoundedRect(time, 4, 4);
    p.setBrush(colours::muted);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(time.left() + time.width() * (0.12 + i * 0.2), time.top() + time.height() * 0.3,
            time.width() * 0.13, time.height() * 0.4));

    // Two icon buttons, then the export button at the far right.
    const QRectF exportRect = exportButton();
    p.setBrush(colours::line);
    for (int i = 1; i <= 2; ++i)
        p.drawRoundedRect(exportRect.translated(-i * exportRect.width() * 1.35, 0), 6, 6);
    p.setBrush(pressedButton == 1 ? colours::accent : colours::line);
    p.drawRoundedRect(exportRect, 6, 6);
    p.setPen(QPen(colours::text, std::max(2.0, h * 0.04), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF e = exportRect.center();
    const double a = exportRect.width() * 0.22;
    p.drawLine(QPointF(e.x(), e.y() + a * 0.4), QPointF(e.x(), e.y() - a * 1.2));
    p.drawPolyline(QPolygonF({QPointF(e.x() - a * 0.6, e.y() - a * 0.6), QPointF(e.x(), e.y() - a * 1.2),
        QPointF(e.x() + a * 0.6, e.y() - a * 0.6)}));
    p.drawPolyline(QPolygonF({QPointF(e.x() - a * 1.2, e.y() + a * 0.1), QPointF(e.x() - a * 1.2, e.y() + a * 1.2),
        QPointF(e.x() + a * 1.2, e.y() + a * 1.2), QPointF(e.x() + a * 1.2, e.y() + a * 0.1)}));
    p.restore();
}

QRectF Tracks::patternRect(const Pattern &pattern) const
{
    // In a 600 by 380 area at (0, 60) the ruler takes 22 px and each of three tracks 119.3. A
    // pattern on track 2 from bar 3, three bars long, then starts at (361, 325.7) and measures 238
    // by 109.3. Nothing checks it against the area; the clip in paint cuts what sticks out.
    const double top = rect.top() + rulerHeight() + pattern.track * trackHeight();
    return QRectF(gridLeft() + pattern.startBar * barWidth + 1, top + 5, pattern.bars * barWidth - 2,
        trackHeight() - 10);
}

void Tracks::paint(QPainter &p) const
{
    p.save();
    // Some fills below start inside the area but use its full width or height, so they run past
    // the edge and need this clip. setClipRect replaces a clip set by the caller until restore
    // brings it back.
    p.setClipRect(rect);
    p.fillRect(rect, colours::window);
    const double ruler = rulerHeight();
    p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), ruler), colours::panel);
    p.fillRect(QRectF(rect.left(), rect.top(), headerWidth(), rect.height()), colours::panel);

    // barWidth must be above zero, or x does not advance and the loop does not end.
    for (double x = gridLeft(); x < rect.right(); x += barWidth) {
        p.fillRect(QRectF(x, rect.top() + ruler * 0.45, 1.5, ruler * 0.55), colours::muted);
        p.fillRect(QRectF(x, rect.top() + ruler, 1, rect.height()), colours::line);
    }
    const double th = trackHeight();
    for (int i = 0; i < trackCount; ++i) {
        const double top = rect.top() + ruler + i * th;
        p.fillRect(QRectF(rect.left(), top + th - 1, rect.width(), 1), colours::line);
        // Header: the singer's round avatar and two lines for name and voice.
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? colours::teal : colours::accent);
        // The tighter limit wins, so the avatar fits a low track as well as a narrow header: 119.3
        // px tracks with a 120 px header give min(26.3, 16.8).
        const double r = std::min(th * 0.22, headerWidth() * 0.14);
        p.drawEllipse(QPointF(rect.left() + r + headerWidth() * 0.1, top + th / 2), r, r);
        p.setBrush(colours::muted);
        const double lx = rect.left() + 2 * r + headerWidth() * 0.2;
        p.drawRoundedRect(QRectF(lx, top + th / 2 - r * 0.7, headerWidth() * 0.45, r * 0.45), 2, 2);
        p.setBrush(colours::line);
        p.drawRoundedRect(QRectF(lx, top + th / 2 + r * 0.25, headerWidth() * 0.3, r * 0.4), 2, 2);
    }
    p.fillRect(QRectF(gridLeft() - 1, rect.top(), 1, rect.height()), colours::line);

    for (const Pattern &pattern : patterns) {
        const QRectF box = patternRect(pattern);
        const QColor body = pattern.fresh ? colours::accent : mix(colours::accent, colours::window, 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(body, 0.35));
        p.drawRoundedRect(box, 5, 5);
        p.setBrush(body);
        const double titleHeight = std::min(16.0, box.height() * 0.28);
        p.drawRoundedRect(QRectF(box.left(), box.top(), box.width(), titleHeight), 4, 4);
        // Little note dashes inside, a melody that rises and falls.
        p.setBrush(withAlpha(colours::text, 0.8));
        const double inner = box.height() - titleHeight - 8;
        // Three dashes per bar, rounded down: 4 bars give 12 and 0.6 bars give one. startBar
        // shifts the sine, so patterns starting at different bars get different contours, and the
        // wave stays between 15% and 85% of the inner height.
        for (int n = 0; n < int(pattern.bars * 3); ++n) {
            const double y = box.top() + titleHeight + 4 + inner * (0.5 + 0.35 * std::sin(n * 1.3 + pattern.startBar));
            p.drawRect(QRectF(box.left() + 6 + n * barWidth / 3, y, barWidth / 3 - 6, 3));
        }
    }

    // Painted after the patterns so that the line crosses over them. playheadX is not measured
    // from the grid's left edge.
    if (playheadX >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours::text);
        p.drawRect(QRectF(playheadX - 1, rect.top(), 2, rect.height()));
        QPainterPath head;
        head.moveTo(playheadX - 7, rect.top());
        head.lineTo(playheadX + 7, rect.top());
        head.lineTo(playheadX, rect.top() + 10);
        head.closeSubpath();
        p.drawPath(head);
    }
    p.restore();
}

QRectF PianoRoll::toolButton(int index) const
{
    // Without the toolbar its height is 0, and so is the button's size. With it, buttons are 28 px
    // wide and start 36 px apart.
    const double d = toolbarHeight() * 0.7;
    return QRectF(gridLeft() + 10 + index * (d + 8), rect.top() + (toolbarHeight() - d) / 2, d, d);
}

QRectF PianoRoll::noteRect(const Note &note) const
{
    // The 1 px inset on each side keeps touching notes apart, but a note under 2 px long would get
    // a negative width.
    return QRectF(gridLeft() + note.beat * beatWidth + 1, gridTop() + note.row * rowHeight + 1,
        note.beats * beatWidth - 2, rowHeight - 2);
}

void PianoRoll::paint(QPainter &p, const QFont &lyricFont) const
{
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, colours::window);
    const double top = gridTop();
    // Indexed from the top row down. White keys meet at rows 4 and 5 and again at 11 and 12, as in
    // an octave read downwards from E.
    static const bool blackKey[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    int row = 0;
    // rowHeight, like beatWidth in the next loop, must be above zero for the loop to end.
    for (double y = top; y < rect.bottom(); y += rowHeight, ++row) {
        const bool black = blackKey[row % 12];
        p.fillRect(QRectF(gridLeft(), y, rect.width(), rowHeight), black ? colours::deep : colours::window);
        p.fillRect(QRectF(rect.left(), y, gridLeft() - rect.left(), rowHeight),
            black ? QColor(0x3E, 0x41, 0x4B) : QColor(0xD9, 0xDA, 0xDE));
        p.fillRect(QRectF(rect.left(), y + rowHeight - 1, rect.width(), 1), colours::line);
    }
    for (int beat = 0; gridLeft() + beat * beatWidth < rect.right(); ++beat)
        p.fillRect(QRectF(gridLeft() + beat * beatWidth, top, beat % 4 ? 1 : 2, rect.height()),
            beat % 4 ? colours::panel : colours::line);

    if (toolbar) {
        p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), toolbarHeight()), colours::panel);
        p.fillRect(QRectF(rect.left(), top - 1, rect.width(), 1), colours::line);
        for (int i = 0; i < 4; ++i) {
            const QRectF b = toolButton(i);
            p.setPen(Qt::NoPen);
            p.setBrush(i == selectedTool ? colours::accent : colours::line);
            p.drawRoundedRect(b, 5, 5);
            p.setPen(QPen(colours::text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            const QPointF c = b.center();
            const double u = b.width() * 0.22;
            switch (i) {
            case 0: // select arrow
                p.drawPolygon(QPolygonF({c + QPointF(-u, -u * 1.3), c + QPointF(-u, u * 1.1),
                    c + QPointF(-u * 0.2, u * 0.4), c + QPointF(u * 0.9, u * 0.4)}));
                break;
            case 1: // note pen
                p.drawLine(c + QPointF(u * 1.1, -u * 1.2), c + QPointF(-u * 0.4, u * 0.4));
                p.setBrush(colours::text);
                p.drawEllipse(c + QPointF(-u * 0.7, u * 0.8), u * 0.45, u * 0.45);
                break;
            case 2: // eraser
                p.drawRoundedRect(QRectF(c.x() - u * 1.2, c.y() - u * 0.6, u * 2.4, u * 1.2), 2, 2);
                break;
            default: // knife
                p.drawLine(c + QPointF(-u, u), c + QPointF(u, -u));
                p.drawLine(c + QPointF(-u * 0.2, -u * 1.1), c + QPointF(u * 1.1, u * 0.2));
                break;
            }
        }
    }

    p.setFont(lyricFont);
    for (const Note &note : notes) {
        const QRectF box = noteRect(note);
        // Set anew for each note, because the lyric's pen would otherwise outline the next box.
        p.setPen(note.highlighted ? QPen(colours::text, 2) : Qt::NoPen);
        p.setBrush(colours::accent);
        p.drawRoundedRect(box, 4, 4);
        p.setPen(colours::text);
        p.drawText(box.adjusted(6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, note.lyric);
    }
    p.restore();
}

// Returns the room left for contents, in the caller's coordinates: inside the side margins and
// below the title strip. The strip's height follows the font, so a larger font leaves less room.
// The shadow falls 6 px below rect.
QRectF drawSketchWindow(QPainter &p, const QRectF &rect, const QString &title, const QFont &font)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(rect.translated(0, 6), 10, 10);
    p.setBrush(colours::panel);
    p.setPen(QPen(colours::line, 2));
    p.drawRoundedRect(rect, 10, 10);
    const double strip = QFontMetricsF(font).height() + 16;
    p.fillRect(QRectF(rect.left() + 1, rect.top() + strip, rect.width() - 2, 1), colours::line);
    p.setFont(font);
    p.setPen(colours::text);
    p.drawText(QRectF(rect.left() + 16, rect.top(), rect.width() - 32, strip), Qt::AlignVCenter | Qt::AlignLeft,
        title);
    p.setPen(QPen(colours::muted, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF x(rect.right() - 20, rect.top() + strip / 2);
    p.drawLine(x + QPointF(-5, -5), x + QPointF(5, 5));
    p.drawLine(x + QPointF(-5, 5), x + QPointF(5, -5));
    p.restore();
    return QRectF(rect.left() + 16, rect.top() + strip + 14, rect.width() - 32, rect.height() - strip - 28);
}

void drawTextLines(QPainter &p, const QRectF &rect, int lines, double thickness)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colours::muted);
    // Spreads the bars so that the last one ends at the bottom edge: two bars of 7 px in a height
    // of 32 start at 0 and 25. A single bar takes step 0, since the formula would divide by zero.
    const double step = lines > 1 ? (rect.height() - thickness) / (lines - 1) : 0;
    for (int i = 0; i < lines; ++i) {
        // The last of several bars is shorter, like the end of a paragraph; a single bar keeps the
        // full width.
        const double width = rect.width() * (i == lines - 1 && lines > 1 ? 0.6 : 1.0);
        p.drawRoundedRect(QRectF(rect.left(), rect.top() + i * step, width, thickness), thickness / 2,
            thickness / 2);
    }
    p.restore();
}

} // namespace guideart
