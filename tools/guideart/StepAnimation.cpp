/*
 * Renders single frames of the six guide animations. stepFrame paints a plain band, then one scene
 * scaled to fit below it, then the caption at full size. A scene builds its studio parts afresh
 * and derives their state from the frame number alone, so frames can be rendered in any order.
 * Click rings and pointer stops aim at rectangles taken from those same parts, and the pointer is
 * painted last so that nothing covers it. Timings are frame numbers written into each scene; state
 * changes, rings and stops have to be moved together.
 */
#include "StepAnimation.h"

#include "Sketch.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace guideart {

namespace {

// The wording of one language. The tables in textsFor fill it by position, so the field order must
// match theirs; two swapped strings would still compile.
struct Texts
{
    std::array<QString, kStepCount> captions;
    QString spaceKey;
    QString typedLyrics;      // what the user types into the first note
    // paintLyrics reads the first five, so no language may have fewer.
    QStringList lyricTokens;  // how the notes take it, one each
    QString placeholderLyric; // what the notes hold before
    QStringList menus;        // the help menu is the last
    // paintFeedback sizes the menu box for exactly three rows.
    QStringList helpItems;    // the feedback item is the second
    QString exportTitle;
    QStringList exportRows;
    QString feedbackTitle;
};

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. A language other than "zh" and "jp" gets English without any error, which
// is why isStepLanguage exists as a separate check.
const Texts &textsFor(const QString &lang)
{
    static const Texts zh{
        {QStringLiteral("点击播放按钮或按下空格，开始试听"), QStringLiteral("双击音符，输入一串歌词"),
            QStringLiteral("双击空白网格，创建新的片段"), QStringLiteral("选用音符画笔，拖拽创建音符"),
            QStringLiteral("点击右上角的按钮，导出音频"), QStringLiteral("帮助 → 问题反馈，告诉我们")},
        QStringLiteral("空格"),
        QStringLiteral("明天会更好"),
        {QStringLiteral("明"), QStringLiteral("天"), QStringLiteral("会"), QStringLiteral("更"), QStringLiteral("好")},
        QStringLiteral("啦"),
        {QStringLiteral("文件"), QStringLiteral("编辑"), QStringLiteral("帮助")},
        {QStringLiteral("检查更新"), QStringLiteral("问题反馈"), QStringLiteral("关于")},
        QStringLiteral("导出"),
        {QStringLiteral("轨道"), QStringLiteral("范围"), QStringLiteral("格式")},
        QStringLiteral("问题反馈")};
    static const Texts jp{
        {QStringLiteral("再生ボタンかスペースキーで試聴"), QStringLiteral("音符をダブルクリックして歌詞を入力"),
            QStringLiteral("空きグリッドをダブルクリックしてパターン作成"),
            QStringLiteral("ノートペンでドラッグしてノートを作成"),
            QStringLiteral("右上のボタンでオーディオを書き出し"), QStringLiteral("ヘルプ → フィードバックで報告")},
        QStringLiteral("スペース"),
        QStringLiteral("こんにちは"),
        {QStringLiteral("こ"), QStringLiteral("ん"), QStringLiteral("に"), QStringLiteral("ち"), QStringLiteral("は")},
        QStringLiteral("ら"),
        {QStringLiteral("ファイル"), QStringLiteral("編集"), QStringLiteral("ヘルプ")},
        {QStringLiteral("アップデート確認"), QStringLiteral("フィードバック"), QStringLiteral("バージョン情報")},
        QStringLiteral("書き出し"),
        {QStringLiteral("トラック"), QStringLiteral("範囲"), QStringLiteral("形式")},
        QStringLiteral("フィードバック")};
    static const Texts en{
        {QStringLiteral("Click Play or press Space to listen"), QStringLiteral("Double-click a note and type lyrics"),
            QStringLiteral("Double-click an empty track for a pattern"),
            QStringLiteral("Pick the Note Pen and drag a note"),
            QStringLiteral("Click the top-right button to export"),
            QStringLiteral("Help → Feedback tells us about problems")},
        QStringLiteral("Space"),
        QStringLiteral("sing a song for you"),
        {QStringLiteral("sing"), QStringLiteral("a"), QStringLiteral("song"), QStringLiteral("for"), QStringLiteral("you")},
        QStringLiteral("la"),
        {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Help")},
        {QStringLiteral("Check for updates"), QStringLiteral("Feedback"), QStringLiteral("About")},
        QStringLiteral("Export"),
        {QStringLiteral("Tracks"), QStringLiteral("Range"), QStringLiteral("Format")},
        QStringLiteral("Feedback")};
    if (lang == QLatin1String("zh"))
        return zh;
    if (lang == QLatin1String("jp"))
        return jp;
    return en;
}

// Scene coordinates: the bar, the content and the caption stack without gaps at y 0, 60 and 440.
// stepFrame scales the first two, but not the caption.
const QRectF kTopBar(0, 0, 600, 60);
const QRectF kContent(0, 60, 600, 380);
const QRectF kCaption(0, 440, 600, 80);
// 36 px of the card: its restart label sits at y 8 and its 32 px close button at the top.
constexpr double kControlsBand = 72;
// Measured before stepFrame scales the scene by about 0.84, so the pointer ends up near 28 px.
constexpr double kPointerSize = 34;
constexpr double kClickRadius = 30;

// Where the pointer is at `frame` along timed stops: it rests at each stop until the next
// leg starts.
struct Stop
{
    double frame;
    QPointF at;
};

// Finds the first stop not yet passed and eases towards it from the one before. The list needs at
// least one stop, in rising frame order. A rest is written as two stops at the same point; after
// the last stop the pointer stays there. With stops at frames 0 and 5, frame 2 has t = 0.4 and is
// 35% of the way.
QPointF pointerAt(double frame, std::initializer_list<Stop> stops)
{
    const Stop *previous = stops.begin();
    for (const Stop &stop : stops) {
        if (frame <= stop.frame)
            return lerp(previous->at, stop.at, phase(frame, previous->frame, stop.frame));
        previous = &stop;
    }
    return previous->at;
}

// Ring progress of a click made at `clickFrame`, spread over two frames.
double clickProgress(int frame, int clickFrame)
{
    // The click frame gives 0.25 and the next one 0.75. Earlier frames come out negative and later
    // ones at 1.25 or more, which drawClick ignores, so scenes can call it on any frame.
    return (frame - clickFrame + 0.5) / 2.0;
}

void drawCaption(QPainter &p, const QString &lang, int step)
{
    p.fillRect(kCaption, colours::deep);
    p.fillRect(QRectF(kCaption.left(), kCaption.top(), kCaption.width(), 2), colours::line);
    const double badge = 36;
    const QPointF badgeCentre(kCaption.left() + 28 + badge / 2, kCaption.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(colours::accent);
    p.drawEllipse(badgeCentre, badge / 2, badge / 2);
    p.setPen(colours::text);
    p.setFont(captionFont(lang, 22, true));
    p.drawText(QRectF(badgeCentre.x() - badge / 2, badgeCentre.y() - badge / 2, badge, badge), Qt::AlignCenter,
        QString::number(step));
    // step counts from 1; a value outside the captions makes at() throw.
    const QString &caption = textsFor(lang).captions.at(std::size_t(step - 1));
    // The badge ends at x 64, so the text runs from 80 to 576, and fittedFont shrinks a caption
    // wider than those 496 px.
    const QRectF textRect(badgeCentre.x() + badge / 2 + 16, kCaption.top(),
        kCaption.right() - badgeCentre.x() - badge / 2 - 40, kCaption.height());
    p.setFont(fittedFont(lang, caption, 27, textRect.width(), true));
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, caption);
}

Tracks baseTracks()
{
    Tracks tracks;
    tracks.rect = kContent;
    // Track 1 stays empty: paintPattern creates its new pattern there.
    tracks.patterns = {{0, 0, 4, false}, {2, 3, 3, false}};
    return tracks;
}

PianoRoll basePianoRoll(bool toolbar)
{
    PianoRoll roll;
    roll.rect = kContent;
    roll.toolbar = toolbar;
    return roll;
}

void paintPlay(QPainter &p, const Texts &texts, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    Tracks tracks = baseTracks();
    const QPointF play = bar.playButton().center();
    // The click, the pressed look and the start of playback share frame 6, while the pointer rests
    // on the button from 5 to 10. The playhead leaves the grid's left edge on that frame and moves
    // 26 px per frame, about a third of a bar.
    bar.playing = f >= 6;
    bar.pressedButton = f == 6 ? 0 : -1;
    if (bar.playing)
        tracks.playheadX = tracks.gridLeft() + (f - 6) * 26.0;
    bar.paint(p, captionFont(lang, 18, false));
    tracks.paint(p);

    // The space bar lights up as the other way to start.
    const QFont keyFont = captionFont(lang, 18, true);
    const double keyWidth = std::max(120.0, QFontMetricsF(keyFont).horizontalAdvance(texts.spaceKey) + 40);
    const QRectF key(kContent.right() - keyWidth - 20, kContent.bottom() - 58, keyWidth, 40);
    const bool pressed = f >= 6 && f <= 7;
    p.setPen(QPen(pressed ? colours::accent : colours::muted, 2));
    p.setBrush(pressed ? withAlpha(colours::accent, 0.45) : colours::panel);
    p.drawRoundedRect(pressed ? key.translated(0, 2) : key, 8, 8);
    p.setFont(keyFont);
    p.setPen(colours::text);
    p.drawText(pressed ? key.translated(0, 2) : key, Qt::AlignCenter, texts.spaceKey);

    drawClick(p, play, clickProgress(f, 6), kClickRadius);
    drawPointer(p, pointerAt(f, {{0, {430, 330}}, {5, play + QPointF(4, 6)}, {10, play + QPointF(4, 6)},
                                 {15, {360, 250}}}),
        kPointerSize);
}

void paintLyrics(QPainter &p, const Texts &texts, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    PianoRoll roll = basePianoRoll(false);
    const int rows[] = {5, 3, 4, 2, 3};
    // Notes are 1.4 beats long and start 1.5 apart, which leaves a small gap. The last one ends at
    // beat 8.4, x 593.6, just inside the 600 px scene.
    for (int i = 0; i < 5; ++i)
        roll.notes.push_back({1.0 + i * 1.5, 1.4, rows[i], texts.placeholderLyric, false});
    // Typed while the editor is open (frames 7-10), then one note takes its share per frame.
    const int filled = f >= 11 ? std::min(5, f - 10) : 0;
    // Frame 11 fills the first note and frame 15 the fifth; the others still show the placeholder.
    for (int i = 0; i < filled; ++i)
        roll.notes[std::size_t(i)].lyric = texts.lyricTokens.at(i);
    roll.notes[0].highlighted = f >= 5 && f <= 10;

    bar.paint(p, captionFont(lang, 18, false));
    const QFont lyricFont = captionFont(lang, 15, false);
    roll.paint(p, lyricFont);

    const QRectF first = roll.noteRect(roll.notes[0]);
    if (f >= 6 && f <= 10) {
        const double typed = phase(f, 6, 10);
        // Frame 6 shows an empty editor and frame 10 the whole text. At frame 7 phase gives 0.156,
        // so 3 of the 19 characters of the English lyrics are there.
        const QString text = texts.typedLyrics.left(int(std::lround(texts.typedLyrics.size() * typed)));
        const QFont editFont = captionFont(lang, 18, false);
        // The width is measured from the complete lyrics, so the box does not grow while the text
        // is typed. The 28 px cover the two 8 px margins and leave room for the caret.
        const QRectF edit(first.left() - 4, first.top() - 6,
            std::max(first.width() + 8, QFontMetricsF(editFont).horizontalAdvance(texts.typedLyrics) + 28),
            first.height() + 12);
        p.setPen(QPen(colours::accent, 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(edit, 4, 4);
        p.setFont(editFont);
        p.setPen(colours::deep);
        const QRectF inner = edit.adjusted(8, 0, -8, 0);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, text);
        const double caretX = inner.left() + QFontMetricsF(editFont).horizontalAdvance(text) + 1;
        p.fillRect(QRectF(caretX, edit.top() + 6, 2, edit.height() - 12), colours::deep);
    }

    const QPointF target = first.center() + QPointF(-8, 4);
    // Two clicks on successive frames make the double click. On frame 5 both rings show, the first
    // one fading as the second begins.
    drawClick(p, target, clickProgress(f, 4), kClickRadius * 0.8);
    drawClick(p, target, clickProgress(f, 5), kClickRadius);
    // Out of the editor's way while typing.
    const QPointF aside = target + QPointF(40, 46);
    drawPointer(p, pointerAt(f, {{0, {470, 360}}, {4, target}, {6, target}, {7, aside}, {11, aside}, {15, {470, 360}}}),
        kPointerSize);
}

void paintPattern(QPainter &p, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    Tracks tracks = baseTracks();
    const double emptyTop = tracks.rect.top() + tracks.rulerHeight() + tracks.trackHeight();
    // The middle of bar 1 on the empty track, so the click falls inside the pattern that appears
    // from bar 1 on.
    const QPointF target(tracks.gridLeft() + 1.5 * tracks.barWidth, emptyTop + tracks.trackHeight() / 2);
    if (f >= 7) {
        // It unfolds to its four bars, then is dragged one bar on by its title.
        const double grow = phase(f, 7, 9);
        // The pointer's last leg below also runs from frame 11 to 14 and is one bar long, so the
        // pointer keeps its hold on the title while the pattern moves. Change one and the other
        // must follow.
        const double moved = phase(f, 11, 14);
        tracks.patterns.push_back({1, 1 + moved, 0.6 + 3.4 * grow, true});
    }
    bar.paint(p, captionFont(lang, 18, false));
    tracks.paint(p);
    drawClick(p, target, clickProgress(f, 5), kClickRadius * 0.8);
    drawClick(p, target, clickProgress(f, 6), kClickRadius);
    const QPointF title(target.x() + 10, emptyTop + 12);
    drawPointer(p,
        pointerAt(f, {{0, {480, 120}}, {5, target}, {9, target}, {10, title}, {11, title},
                         {14, title + QPointF(tracks.barWidth, 0)}}),
        kPointerSize);
}

void paintBrush(QPainter &p, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    PianoRoll roll = basePianoRoll(true);
    roll.notes.push_back({0.5, 1.5, 6, QString(), false});
    roll.notes.push_back({2.5, 1, 8, QString(), false});
    roll.selectedTool = f >= 5 ? 1 : 0;
    const QRectF tool = roll.toolButton(1);
    // Just inside the left edge of the note that will start at beat 4, halfway down row 4.
    const QPointF start(roll.gridLeft() + 4.05 * roll.beatWidth, roll.gridTop() + 4.5 * roll.rowHeight);
    const double length = 3 * roll.beatWidth;
    // Same frames and same three beats as the pointer's last leg, so the note's right end follows
    // the pointer. On frame 9 drag is still 0, and the minimum of 0.25 beats used below keeps the
    // note from having a negative width.
    const double drag = phase(f, 9, 13);
    if (f >= 9)
        roll.notes.push_back({4, std::max(0.25, 3 * drag), 4, QString(), f <= 13});
    bar.paint(p, captionFont(lang, 18, false));
    roll.paint(p, captionFont(lang, 15, false));
    drawClick(p, tool.center(), clickProgress(f, 5), kClickRadius * 0.8);
    drawClick(p, start, clickProgress(f, 8), kClickRadius * 0.7);
    drawPointer(p,
        pointerAt(f, {{0, {300, 380}}, {4, tool.center() + QPointF(2, 4)}, {6, tool.center() + QPointF(2, 4)},
                         {8, start}, {9, start}, {13, start + QPointF(length, 0)}}),
        kPointerSize);
}

void paintExport(QPainter &p, const Texts &texts, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    Tracks tracks = baseTracks();
    const QPointF button = bar.exportButton().center();
    bar.pressedButton = f >= 6 && f <= 7 ? 1 : -1;
    bar.paint(p, captionFont(lang, 18, false));
    tracks.paint(p);
    drawClick(p, button, clickProgress(f, 6), kClickRadius);

    // Stays at the origin until the window is painted. It is read from frame 10 on, by which time
    // the branch for frame 8 and later has set it.
    QPointF okCentre;
    if (f >= 8) {
        // Starting at 7.5 makes the window faintly visible on its first frame: at 8 it has 26%
        // opacity and sits about 15 px low, and at 9 it is in place.
        const double shown = phase(f, 7.5, 9);
        p.save();
        p.setOpacity(shown);
        p.fillRect(kContent, QColor(0, 0, 0, 90));
        const QRectF window(130, 110 + (1 - shown) * 20, 340, 290);
        const QFont font = captionFont(lang, 18, true);
        const QRectF body = drawSketchWindow(p, window, texts.exportTitle, font);
        const QFont rowFont = captionFont(lang, 16, false);
        p.setFont(rowFont);
        for (int i = 0; i < texts.exportRows.size(); ++i) {
            const QRectF row(body.left(), body.top() + i * 46, body.width(), 34);
            p.setPen(mix(colours::text, colours::panel, 0.2));
            p.drawText(QRectF(row.left(), row.top(), 100, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                texts.exportRows.at(i));
            p.setPen(QPen(colours::line, 2));
            p.setBrush(colours::deep);
            p.drawRoundedRect(QRectF(row.left() + 110, row.top(), row.width() - 110, row.height()), 5, 5);
            drawTextLines(p, QRectF(row.left() + 124, row.center().y() - 3, row.width() * 0.35, 6), 1, 6);
        }
        const QRectF ok(body.right() - 110, body.bottom() - 40, 110, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(colours::accent);
        p.drawRoundedRect(ok, 20, 20);
        okCentre = ok.center();
        p.restore();
    }
    QPointF pointer = pointerAt(f, {{0, {320, 300}}, {5, button + QPointF(2, 6)}, {9, button + QPointF(2, 6)}});
    // A separate leg, because the button's centre comes from the window's layout. It starts where
    // the pointer rested on frame 9, so there is no jump.
    if (f > 9)
        pointer = lerp(button + QPointF(2, 6), okCentre, phase(f, 9, 13));
    drawPointer(p, pointer, kPointerSize);
}

void paintFeedback(QPainter &p, const Texts &texts, const QString &lang, int f)
{
    TopBar bar{kTopBar};
    bar.menus = texts.menus;
    const QFont menuFont = captionFont(lang, 18, false);
    const int help = int(bar.menus.size()) - 1;
    // menus must be set before this call, and paint must get the same font, or the menu, the ring
    // and the pointer would miss the drawn title.
    const QRectF helpTitle = bar.menuTitle(help, menuFont);
    const bool menuOpen = f >= 4 && f <= 9;
    bar.openMenu = menuOpen ? help : -1;
    Tracks tracks = baseTracks();
    bar.paint(p, menuFont);
    tracks.paint(p);

    const QFont itemFont = captionFont(lang, 17, false);
    double menuWidth = 0;
    for (const QString &item : texts.helpItems)
        menuWidth = std::max(menuWidth, QFontMetricsF(itemFont).horizontalAdvance(item));
    menuWidth += 48;
    const double itemHeight = 40;
    const QRectF menu(helpTitle.left(), kTopBar.bottom() - 4, menuWidth, itemHeight * 3 + 12);
    // 1.5 rows below the menu's 6 px top margin is the middle of the second item, the one that
    // lights up and is clicked.
    const QPointF feedbackItem(menu.left() + menuWidth * 0.45, menu.top() + 6 + itemHeight * 1.5);
    if (menuOpen) {
        p.setPen(QPen(colours::line, 2));
        p.setBrush(colours::panel);
        p.drawRoundedRect(menu, 6, 6);
        p.setFont(itemFont);
        for (int i = 0; i < texts.helpItems.size(); ++i) {
            const QRectF item(menu.left() + 6, menu.top() + 6 + i * itemHeight, menu.width() - 12, itemHeight);
            if (i == 1 && f >= 7) {
                p.setPen(Qt::NoPen);
                p.setBrush(colours::accent);
                p.drawRoundedRect(item, 4, 4);
            }
            // Set inside the loop because the highlight leaves the painter without a pen.
            p.setPen(colours::text);
            p.drawText(item.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, texts.helpItems.at(i));
        }
    }
    if (f >= 10) {
        // The feedback window: description, three picture tiles, the send button.
        const double shown = phase(f, 9.5, 11);
        p.save();
        p.setOpacity(shown);
        p.fillRect(kContent, QColor(0, 0, 0, 90));
        const QRectF window(120, 96 + (1 - shown) * 20, 360, 320);
        const QRectF body = drawSketchWindow(p, window, texts.feedbackTitle, captionFont(lang, 18, true));
        p.setPen(QPen(colours::line, 2));
        p.setBrush(colours::deep);
        const QRectF description(body.left(), body.top(), body.width(), 100);
        p.drawRoundedRect(description, 6, 6);
        drawTextLines(p, description.adjusted(14, 18, -60, -50), 2, 7);
        const double tile = 64;
        for (int i = 0; i < 3; ++i) {
            const QRectF t(body.left() + i * (tile + 14), description.bottom() + 16, tile, tile);
            p.setPen(QPen(colours::muted, 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(t, 6, 6);
            p.setPen(QPen(colours::muted, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(t.center() + QPointF(-10, 0), t.center() + QPointF(10, 0));
            p.drawLine(t.center() + QPointF(0, -10), t.center() + QPointF(0, 10));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colours::accent);
        p.drawRoundedRect(QRectF(body.right() - 110, body.bottom() - 40, 110, 40), 20, 20);
        p.restore();
    }
    drawClick(p, helpTitle.center(), clickProgress(f, 4), kClickRadius * 0.8);
    // The menu closes after frame 9, so this ring's second half shows on frame 10 over the window
    // fading in.
    drawClick(p, feedbackItem, clickProgress(f, 9), kClickRadius * 0.8);
    drawPointer(p,
        pointerAt(f, {{0, {330, 300}}, {4, helpTitle.center() + QPointF(2, 4)},
                         {5, helpTitle.center() + QPointF(2, 4)}, {8, feedbackItem}, {11, feedbackItem},
                         {15, {430, 300}}}),
        kPointerSize);
}

} // namespace

bool isStepLanguage(const QString &lang)
{
    // Exact and case-sensitive. A new language needs its table in textsFor as well, or it would
    // pass here and show English.
    return lang == QLatin1String("zh") || lang == QLatin1String("jp") || lang == QLatin1String("en");
}

QImage stepFrame(const QString &lang, int step, int frame)
{
    QImage image(kStepFrameSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the scaled scene leaves strips at both sides that
    // nothing else paints.
    image.fill(colours::window);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Texts &texts = textsFor(lang);
    // The tour's card lays its restart label and close button over the top of the picture:
    // that band stays plain, and the scene is drawn whole, smaller, below it.
    p.fillRect(QRectF(0, 0, kStepFrameSize.width(), kControlsBand), colours::deep);
    // (440 - 72) / 440 is about 0.836, so the shrunken scene starts under the band and ends
    // exactly at the caption's top.
    const double scale = (kCaption.top() - kControlsBand) / kCaption.top();
    p.save();
    p.translate((kStepFrameSize.width() * (1 - scale)) / 2, kControlsBand);
    p.scale(scale, scale);
    // Given in scene coordinates, after the scaling. Tracks and PianoRoll replace this clip while
    // they paint and then restore it.
    p.setClipRect(QRectF(0, 0, kStepFrameSize.width(), kCaption.top()));
    switch (step) {
    case 1: paintPlay(p, texts, lang, frame); break;
    case 2: paintLyrics(p, texts, lang, frame); break;
    case 3: paintPattern(p, lang, frame); break;
    case 4: paintBrush(p, lang, frame); break;
    case 5: paintExport(p, texts, lang, frame); break;
    default: paintFeedback(p, texts, lang, frame); break;
    }
    // Must come before the caption, which is laid out in unscaled frame coordinates.
    p.restore();
    drawCaption(p, lang, step);
    return image;
}

} // namespace guideart
