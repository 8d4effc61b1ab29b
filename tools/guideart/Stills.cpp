/*
 * Paints the still pictures into QImages with QPainter, all from shapes and gradients in code. An
 * intro page starts as plain ground, gets one of four scenes chosen by page number, and is faded
 * into the ground at the end. Each scene lays its sky first and then draws over it, and the scenes
 * share one painter with the fade, so a composition mode left changed would spoil that last step.
 * The check mark and the entrance picture are built on their own canvases, the latter layered from
 * back to front.
 */
#include "Stills.h"

#include "Sketch.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace guideart {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The illustration keeps to the top; below this line the page's title, rows and button sit
// on the calm dark ground.
constexpr double kPictureBottom = 330;

// The gradient ends in the window colour exactly at kPictureBottom, so the sky meets the plain
// ground without a seam. The halo is centred on glowAt and has faded to nothing 220 px away; past
// that its last, transparent stop goes on, so filling the whole rectangle leaves the rest of the
// sky as it was.
void paintSky(QPainter &p, const QColor &top, const QColor &glow, const QPointF &glowAt)
{
    QLinearGradient sky(0, 0, 0, kPictureBottom);
    sky.setColorAt(0, top);
    sky.setColorAt(1, colours::window);
    p.fillRect(QRectF(0, 0, kIntroSize.width(), kPictureBottom), sky);
    QRadialGradient halo(glowAt, 220);
    halo.setColorAt(0, withAlpha(glow, 0.45));
    halo.setColorAt(1, withAlpha(glow, 0));
    p.fillRect(QRectF(0, 0, kIntroSize.width(), kPictureBottom), halo);
}

// Shapes dissolve into the ground before the title, so its white text stays readable.
void fadeToGround(QPainter &p)
{
    // Runs from clear at y = 180 to solid at y = 340, so a shape at y = 260 is half dissolved.
    QLinearGradient fade(0, kPictureBottom - 150, 0, kPictureBottom + 10);
    fade.setColorAt(0, withAlpha(colours::window, 0));
    fade.setColorAt(1, colours::window);
    // Both rectangles reach past the bottom of the image, where the painter clips them; only their
    // top edges matter.
    p.fillRect(QRectF(0, kPictureBottom - 150, kIntroSize.width(), kIntroSize.height()), fade);
    p.fillRect(QRectF(0, kPictureBottom + 10, kIntroSize.width(), kIntroSize.height()), colours::window);
}

// Range of voices: waves of many colours and breadths side by side.
void paintVoices(QPainter &p)
{
    paintSky(p, QColor(0x2E, 0x2A, 0x5C), colours::accent, {330, 90});
    const std::array<QColor, 4> tones{colours::accent, colours::teal, colours::warm, colours::rose};
    for (int wave = 0; wave < 8; ++wave) {
        QPainterPath path;
        // The eight waves vary in steps: amplitudes 18, 27, 36 and 45 repeat every four, frequency
        // climbs from 1.4 to 4.55 periods across the width, and centre lines move down from 116 to
        // 158.
        const double amplitude = 18 + 9 * (wave % 4);
        const double frequency = 1.4 + 0.45 * wave;
        const double centre = 140 + 6 * (wave - 4);
        // Starts and ends outside the canvas so the round pen caps stay out of sight.
        for (int x = -10; x <= kIntroSize.width() + 10; x += 3) {
            const double u = double(x) / kIntroSize.width();
            // Clamping u holds the envelope at zero outside the canvas, so each wave is pinned to
            // its centre line at both edges and swings widest in the middle.
            const double envelope = std::sin(kPi * std::clamp(u, 0.0, 1.0));
            const double y = centre + amplitude * envelope * std::sin(2 * kPi * frequency * u + wave * 0.8);
            // The first point has to be a moveTo, or the path would begin with a line from (0, 0).
            x == -10 ? path.moveTo(x, y) : path.lineTo(x, y);
        }
        // Colours repeat every four waves but opacity and width every three, so the two waves of
        // one colour still differ: waves 0 and 4 are both accent, at 0.35 and 0.43.
        p.setPen(QPen(withAlpha(tones[std::size_t(wave) % tones.size()], 0.35 + 0.08 * (wave % 3)),
            2.5 + (wave % 3), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        const double x = 24 + i * 23.0;
        // The squared sine makes the row of bars swell towards the middle, and the second factor,
        // between 0.2 and 1, makes neighbours uneven. Heights stay within 10 to 54 px, centred on
        // y = 60.
        const double h = 10 + 44 * std::pow(std::sin(kPi * (i + 0.5) / 18), 2) * (0.6 + 0.4 * std::sin(i * 2.1));
        p.setBrush(withAlpha(colours::text, 0.18));
        p.drawRoundedRect(QRectF(x, 60 - h / 2, 8, h), 4, 4);
    }
}

// Precise expression: notes on a grid, a pitch curve gliding through them with a vibrato.
void paintExpression(QPainter &p)
{
    paintSky(p, QColor(0x1D, 0x35, 0x45), colours::teal, {120, 70});
    for (int x = 20; x < kIntroSize.width(); x += 40)
        p.fillRect(QRectF(x, 20, 1, 280), withAlpha(colours::text, 0.07));
    for (int y = 30; y < 300; y += 24)
        p.fillRect(QRectF(0, y, kIntroSize.width(), 1), withAlpha(colours::text, 0.07));
    struct Block { double x, y, w; };
    // Tops sit on the grid's horizontal lines, 30 + 24k: 174 is k = 6. At 22 px high, a block fits
    // inside its 24 px row.
    const std::array<Block, 5> notes{{{30, 174, 80}, {120, 126, 70}, {200, 150, 60}, {270, 102, 70}, {350, 78, 80}}};
    p.setPen(Qt::NoPen);
    for (const Block &n : notes) {
        p.setBrush(withAlpha(colours::accent, 0.55));
        p.drawRoundedRect(QRectF(n.x, n.y, n.w, 22), 6, 6);
    }
    QPainterPath curve;
    // The curve's resting points are the blocks' middles, top + 11: 126 gives 137, 150 gives 161
    // and 102 gives 113. Moving a block means moving its point here and its dot below.
    curve.moveTo(20, 190);
    curve.cubicTo(70, 186, 90, 140, 140, 137);
    curve.cubicTo(180, 134, 190, 163, 230, 161);
    curve.cubicTo(260, 160, 270, 116, 305, 113);
    curve.lineTo(345, 96);
    // The vibrato swings 7 px around 89, the middle of the last block, with a period of about 22
    // px; steps of 2 px keep it smooth.
    for (int x = 345; x <= 440; x += 2)
        curve.lineTo(x, 89 + 7 * std::sin((x - 345) * 0.28));
    // Without this the last block's brush would fill the open curve.
    p.setBrush(Qt::NoBrush);
    // One path stroked twice, wide and pale, then thin and solid, gives the line its glow.
    p.setPen(QPen(withAlpha(colours::teal, 0.35), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
    p.setPen(QPen(colours::teal, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
    for (const QPointF &dot : {QPointF(140, 137), QPointF(230, 161), QPointF(305, 113)}) {
        p.setPen(QPen(colours::teal, 3));
        p.setBrush(colours::window);
        p.drawEllipse(dot, 7, 7);
    }
}

// head is the centre of the note's head, and all other measures scale with size. The caller's pen
// and brush are not kept.
void drawNoteGlyph(QPainter &p, const QPointF &head, double size, const QColor &colour)
{
    // Confines the tilt to the head; the stem and flag are placed in untilted coordinates.
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), size * 0.62, size * 0.44);
    p.restore();
    // The width has a floor of 2 px: size 10 would give 1.4, while size 16 gives 2.24.
    p.setPen(QPen(colour, std::max(2.0, size * 0.14), Qt::SolidLine, Qt::RoundCap));
    const QPointF stemTop = head + QPointF(size * 0.55, -size * 2.4);
    p.drawLine(head + QPointF(size * 0.55, -size * 0.1), stemTop);
    QPainterPath flag;
    flag.moveTo(stemTop);
    flag.cubicTo(stemTop + QPointF(size * 0.2, size * 0.6), stemTop + QPointF(size * 1.2, size * 0.7),
        stemTop + QPointF(size * 0.9, size * 1.6));
    // restore() brought back the caller's brush, which would otherwise fill the flag.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
}

// Singing skill: a bright voice whose sound rings out, notes carried on it.
void paintSkill(QPainter &p)
{
    paintSky(p, QColor(0x3A, 0x27, 0x4A), colours::rose, {300, 120});
    const QPointF source(300, 140);
    p.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 6; ++ring) {
        p.setPen(QPen(withAlpha(ring % 2 ? colours::accent : colours::rose, 0.65 - ring * 0.08), 3));
        const double r = ring * 30.0;
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from 100
        // through 260 degrees, so the arcs open to the left of the source.
        p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 100 * 16, 160 * 16);
    }
    QRadialGradient orb(source, 34);
    orb.setColorAt(0, colours::text);
    orb.setColorAt(0.5, colours::accent);
    orb.setColorAt(1, withAlpha(colours::accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(orb);
    p.drawEllipse(source, 34, 34);
    drawNoteGlyph(p, {70, 110}, 16, withAlpha(colours::warm, 0.9));
    drawNoteGlyph(p, {140, 70}, 11, withAlpha(colours::text, 0.75));
    drawNoteGlyph(p, {190, 150}, 13, withAlpha(colours::rose, 0.85));
    drawNoteGlyph(p, {395, 80}, 10, withAlpha(colours::teal, 0.8));
}

// Creating voices: colours mixing into a new one, on a helix of traits.
void paintCreation(QPainter &p)
{
    paintSky(p, QColor(0x22, 0x30, 0x52), colours::accent, {220, 80});
    p.setPen(Qt::NoPen);
    // Screen only lightens, so the blobs glow where they overlap instead of hiding one another.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    const std::array<std::pair<QPointF, QColor>, 3> blobs{{{{180, 110}, colours::accent},
        {{260, 110}, colours::teal}, {{220, 170}, colours::rose}}};
    for (const auto &[centre, colour] : blobs) {
        QRadialGradient g(centre, 78);
        g.setColorAt(0, withAlpha(colour, 0.85));
        g.setColorAt(0.75, withAlpha(colour, 0.5));
        g.setColorAt(1, withAlpha(colour, 0));
        p.setBrush(g);
        p.drawEllipse(centre, 78, 78);
    }
    // Must be reset before the dots and the later fade: under Screen the dark ground colour could
    // not cover the shapes.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i <= 28; ++i) {
        const double x = 10 + i * 15.0;
        const double angle = i * 0.45;
        for (int strand = 0; strand < 2; ++strand) {
            const double s = std::sin(angle + strand * kPi);
            // The cosine serves as nearness, from 0 at the back to 1 in front, and sets both size
            // and opacity. At i = 0 the first strand has radius 5 and opacity 0.8, the second,
            // half a turn away, 2.5 and 0.25.
            const double depth = (std::cos(angle + strand * kPi) + 1) / 2;
            p.setBrush(withAlpha(strand ? colours::warm : colours::text, 0.25 + 0.55 * depth));
            p.drawEllipse(QPointF(x, 250 + 26 * s), 2.5 + 2.5 * depth, 2.5 + 2.5 * depth);
        }
    }
}

} // namespace

QImage introBackground(int page)
{
    QImage image(kIntroSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the sky stops at y = 330 while the fade is solid
    // only from 340.
    image.fill(colours::window);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (page) {
    case 1: paintVoices(p); break;
    case 2: paintExpression(p); break;
    case 3: paintSkill(p); break;
    // Page 4 comes here, as does any number outside 1 to 3.
    default: paintCreation(p); break;
    }
    fadeToGround(p);
    return image;
}

QImage checkMark()
{
    QImage image(kCheckMarkSize, QImage::Format_ARGB32_Premultiplied);
    // Needed for a see-through background, since the pixels start undefined.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours::accent, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5.5, 14.5), QPointF(11.5, 20.5), QPointF(22.5, 8)}));
    return image;
}

QImage entrancePicture()
{
    QImage image(kEntranceSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, kEntranceSize.width(), kEntranceSize.height());
    ground.setColorAt(0, QColor(0x2E, 0x2A, 0x5C));
    ground.setColorAt(1, colours::deep);
    p.fillRect(image.rect(), ground);

    // Taller than the picture: the studio runs on below its bottom edge.
    const QRectF window(50, 44, 620, 376);
    QPainterPath frame;
    frame.addRoundedRect(window, 14, 14);
    p.fillPath(frame.translated(0, 8), QColor(0, 0, 0, 80));
    p.save();
    // Cuts the bar and the tracks to the rounded corners. The clip is dropped before the outline
    // is drawn, or the outer half of its stroke would be lost.
    p.setClipPath(frame);
    TopBar bar{QRectF(window.left(), window.top(), window.width(), 52)};
    bar.paint(p, captionFont(QStringLiteral("en"), 16, false));
    Tracks tracks;
    tracks.rect = QRectF(window.left(), bar.rect.bottom(), window.width(), window.bottom() - bar.rect.bottom());
    tracks.barWidth = 84;
    tracks.patterns = {{0, 0, 3, false}, {1, 2, 4, false}, {2, 1, 2, false}};
    tracks.paint(p);
    p.restore();
    p.setPen(QPen(colours::line, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);

    // The tour's card at the top right, ringed so the eye goes there first.
    const QRectF card(window.right() - 214, bar.rect.bottom() + 14, 198, 196);
    // An 8 px pen centred 6 px outside the card covers the band from 2 to 10 px around it. The
    // brush is still empty from the frame, so only the ring is painted.
    p.setPen(QPen(withAlpha(colours::accent, 0.5), 8));
    p.drawRoundedRect(card.adjusted(-6, -6, 6, 6), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 12, 12);
    const QRectF picture(card.left() + 10, card.top() + 10, card.width() - 20, 96);
    p.setBrush(QColor(0xEC, 0xEA, 0xFE));
    p.drawRoundedRect(picture, 8, 8);
    p.setBrush(colours::accent);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(picture.left() + 14 + i * 40, picture.top() + 30 + (i % 2) * 18, 32, 12), 4, 4);
    drawPointer(p, picture.center() + QPointF(22, 4), 26);
    p.setBrush(QColor(0x34, 0x37, 0x40));
    p.drawRoundedRect(QRectF(card.left() + 12, picture.bottom() + 14, 120, 10), 5, 5);
    p.setBrush(QColor(0xB8, 0xBA, 0xC2));
    p.drawRoundedRect(QRectF(card.left() + 12, picture.bottom() + 34, card.width() - 24, 7), 3.5, 3.5);
    p.drawRoundedRect(QRectF(card.left() + 12, picture.bottom() + 48, card.width() - 64, 7), 3.5, 3.5);
    // The count is written out here; it equals kStepCount in StepAnimation.h.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i == 1 ? colours::accent : QColor(0xD6, 0xD7, 0xDC));
        p.drawEllipse(QPointF(card.left() + 18 + i * 12, card.bottom() - 18), 3.5, 3.5);
    }
    p.setBrush(colours::accent);
    p.drawRoundedRect(QRectF(card.right() - 66, card.bottom() - 30, 54, 24), 12, 12);
    // Drawn last so that nothing covers it.
    drawPointer(p, QPointF(card.left() - 40, card.bottom() + 40), 40);
    return image;
}

} // namespace guideart
