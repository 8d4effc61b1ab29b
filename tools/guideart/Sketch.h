#pragma once

// The shared drawing kit of the guide pictures: the studio's colours, easing, the pointer and
// a sketched studio window (transport bar, tracks, piano roll) at any size.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace guideart {

namespace colours {
inline const QColor window{0x20, 0x22, 0x26};
inline const QColor panel{0x29, 0x2C, 0x32};
inline const QColor line{0x34, 0x37, 0x40};
inline const QColor deep{0x1A, 0x1B, 0x1F};
inline const QColor muted{0x64, 0x68, 0x76};
inline const QColor text{0xFF, 0xFF, 0xFF};
inline const QColor accent{0x90, 0x87, 0xF6};
inline const QColor teal{0x80, 0xF1, 0xE0};
inline const QColor warm{0xF1, 0xC9, 0x70};
inline const QColor rose{0xEB, 0x7A, 0xA8};
} // namespace colours

QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor c, double alpha);
// 0 before `from`, 1 after `to`, smoothed in between.
double phase(double frame, double from, double to);
QPointF lerp(const QPointF &a, const QPointF &b, double t);

// Noto Sans CJK in the face that suits the language ("zh" takes the simplified Chinese one).
QFont captionFont(const QString &lang, int pixelSize, bool bold);
// The largest size up to `pixelSize` at which `text` fits `width`.
QFont fittedFont(const QString &lang, const QString &text, int pixelSize, double width, bool bold);

// An arrow pointer whose tip is at `tip`; `size` is the arrow's height.
void drawPointer(QPainter &p, const QPointF &tip, double size);
// The ring a click leaves, `progress` 0..1 as it widens and fades; nothing outside that range.
void drawClick(QPainter &p, const QPointF &at, double progress, double radius);

struct TopBar
{
    explicit TopBar(const QRectF &area) : rect(area) {}

    QRectF rect;
    bool playing = false;
    int pressedButton = -1; // 0 play, 1 export
    QStringList menus;      // left-hand menu titles; empty: three icon buttons instead
    int openMenu = -1;

    QRectF playButton() const;
    QRectF exportButton() const;
    QRectF menuTitle(int index, const QFont &font) const;
    void paint(QPainter &p, const QFont &menuFont) const;
};

struct Pattern
{
    int track = 0;
    double startBar = 0;
    double bars = 4;
    bool fresh = false; // drawn brighter: the one just made
};

struct Tracks
{
    QRectF rect;
    int trackCount = 3;
    double barWidth = 80;
    double playheadX = -1; // absolute x; negative: none
    std::vector<Pattern> patterns;

    double headerWidth() const { return rect.width() * 0.2; }
    double rulerHeight() const { return 22 * rect.height() / 380; }
    double trackHeight() const { return (rect.height() - rulerHeight()) / trackCount; }
    double gridLeft() const { return rect.left() + headerWidth(); }
    QRectF patternRect(const Pattern &pattern) const;
    void paint(QPainter &p) const;
};

struct Note
{
    double beat = 0;
    double beats = 1;
    int row = 0; // from the top
    QString lyric;
    bool highlighted = false;
};

struct PianoRoll
{
    QRectF rect;
    bool toolbar = false;
    int selectedTool = 0;
    double rowHeight = 26;
    double beatWidth = 64;
    std::vector<Note> notes;

    double toolbarHeight() const { return toolbar ? 40 : 0; }
    double gridLeft() const { return rect.left() + 56; }
    double gridTop() const { return rect.top() + toolbarHeight(); }
    QRectF toolButton(int index) const;
    QRectF noteRect(const Note &note) const;
    void paint(QPainter &p, const QFont &lyricFont) const;
};

// A small window over the studio: title strip with its text, rounded body.
QRectF drawSketchWindow(QPainter &p, const QRectF &rect, const QString &title, const QFont &font);
// Grey bars that stand for lines of text.
void drawTextLines(QPainter &p, const QRectF &rect, int lines, double thickness);

} // namespace guideart
