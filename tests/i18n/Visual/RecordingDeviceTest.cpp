/*
 * Tests the tools the language tour relies on: the recorder of painted texts and the checks built
 * around it. The first three tests build small windows with known text and geometry and compare
 * what is recorded or reported with it. The last two need no widgets: they feed strings and a
 * hand-made TourWindow to the language checks. Sizes come from the font's metrics, not fixed
 * pixels, so that narrow and wide keep their meaning when the font changes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "I18nTour.h"
#include "RecordingDevice.h"

namespace {

TEST(RecordingDevice, KeepsTextWhereItIsPaintedAndWhoPaintedIt)
{
    QWidget window;
    window.resize(300, 120);
    auto *label = new QLabel(QStringLiteral("Hello"), &window);
    label->setObjectName(QStringLiteral("greeting"));
    label->setGeometry(30, 20, 200, 40);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The window has not been shown; the recorder has to get the texts without that.
    const QList<DrawnText> texts = recordWindowTexts(&window);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("Hello"));
    EXPECT_EQ(texts[0].widget, QStringLiteral("QLabel#greeting"));
    const QFontMetricsF metrics(label->font());
    // Positions are the window's, not the label's: left-aligned text in a label at x = 30 starts
    // at about 30.
    EXPECT_NEAR(texts[0].rect.left(), 30.0, 1.0);
    // The rectangle hugs the text and is not the label's 200 pixels. Centred vertically in a label
    // from y = 20 to 60, it must lie strictly between the two.
    EXPECT_NEAR(texts[0].rect.width(), metrics.horizontalAdvance(QStringLiteral("Hello")), 1.0);
    EXPECT_GT(texts[0].rect.top(), 20.0);
    EXPECT_LT(texts[0].rect.bottom(), 60.0);
}

TEST(RecordingDevice, OverflowIsTextDrawnPastTheWidgetsEdges)
{
    const QString caption = QStringLiteral("A rather long caption for a button");
    const QFontMetrics metrics(QApplication::font());
    const int full = metrics.horizontalAdvance(caption);
    // Shortened to at most half the caption's width, so it fits the label of full / 2 + 4 below:
    // text already elided is no overflow.
    const QString elided = metrics.elidedText(caption, Qt::ElideRight, full / 2);
    // With full = 200, the narrow widgets are 100 wide and the wide label 210. The wide button
    // gets 240, as a button also needs room for its frame and padding.
    const struct
    {
        const char *name;
        bool button;
        QString text;
        int width;
        bool overflows;
    } cases[] = {
        {"narrow button", true, caption, full / 2, true},
        {"wide button", true, caption, full + 40, false},
        {"narrow label", false, caption, full / 2, true},
        {"wide label", false, caption, full + 10, false},
        {"elided label", false, elided, full / 2 + 4, false},
    };
    for (const auto &c : cases) {
        QWidget window;
        // Wide enough that the window itself never cuts a widget: with full = 200 it is 500 wide,
        // and the widest widget ends at 250.
        window.resize(full * 2 + 100, 60);
        // The cast gives both branches one type; QPushButton and QLabel pointers have no common
        // type the conditional could pick.
        QWidget *widget = c.button ? static_cast<QWidget *>(new QPushButton(c.text, &window))
                                   : new QLabel(c.text, &window);
        widget->setGeometry(10, 10, c.width, 30);
        const QStringList problems = i18ncheck::overflowProblems(&window);
        EXPECT_EQ(!problems.isEmpty(), c.overflows) << c.name << ": " << problems.join(u'\n').toStdString();
    }
}

TEST(I18nCheck, ClippedIsTextWiderOrTallerThanWhereItShows)
{
    const QString caption = QStringLiteral("Precise control over every subtle expression");
    const QFontMetrics metrics(QApplication::font());
    const int full = metrics.horizontalAdvance(caption);
    const int line = metrics.lineSpacing();
    enum Kind { Label, Button, Scrolled };
    // Text can be lost in width, in height or at a parent's edge. In the parent case, with full =
    // 200, the label is 204 wide and would hold its text, but it starts at x = 10 in a parent of
    // 100, which leaves 90 visible. Scrolling text out of view doesn't count, as the user can
    // scroll it back. The button branch ignores alignment and wrap.
    const struct
    {
        const char *name;
        Kind kind;
        QString text;
        QSize size;
        int parentWidth; // the label's parent, at the window's left
        Qt::Alignment alignment;
        bool wrap;
        bool clipped;
    } cases[] = {
        {"fits", Label, caption, {full + 4, line}, full * 2, Qt::AlignLeft, false, false},
        {"narrow", Label, caption, {full / 2, line}, full * 2, Qt::AlignLeft, false, true},
        {"narrow, centred: cut on both sides", Label, caption, {full / 2, line}, full * 2,
            Qt::AlignCenter, false, true},
        {"wide but cut by its parent", Label, caption, {full + 4, line}, full / 2, Qt::AlignLeft,
            false, true},
        {"wrapped into its height", Label, caption, {full / 2 + 20, line * 3}, full * 2,
            Qt::AlignLeft, true, false},
        {"wrapped, lines lost", Label, caption, {full / 2 + 20, line}, full * 2, Qt::AlignLeft,
            true, true},
        {"elided", Label, metrics.elidedText(caption, Qt::ElideRight, full / 2),
            {full / 2 + 4, line}, full * 2, Qt::AlignLeft, false, false},
        {"rich text, narrow", Label, QStringLiteral("<b>") + caption + QStringLiteral("</b>"),
            {full / 2, line}, full * 2, Qt::AlignLeft, false, true},
        {"button, narrow", Button, caption, {full / 2, 30}, full * 2, Qt::AlignLeft, false, true},
        {"button, wide", Button, caption, {full + 40, 30}, full * 2, Qt::AlignLeft, false, false},
        {"scrolled half out of view", Scrolled, caption, {full + 4, line}, full * 2, Qt::AlignLeft,
            false, false},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.resize(full * 2 + 100, 200);
        auto *parent = new QWidget(&window);
        parent->setGeometry(0, 0, c.parentWidth, 200);
        QWidget *widget = nullptr;
        if (c.kind == Button) {
            widget = new QPushButton(c.text, parent);
        } else {
            // Made without a parent because its owner depends on the case: the scroll area takes
            // it through setWidget(), otherwise setParent() does. Either way it is deleted with
            // the window at the end of the round.
            auto *label = new QLabel(c.text);
            label->setAlignment(c.alignment);
            label->setWordWrap(c.wrap);
            if (c.kind == Scrolled) {
                auto *area = new QScrollArea(parent);
                area->setGeometry(0, 0, full / 2, 100);
                label->setFixedSize(c.size);
                area->setWidget(label);
                // The scroll range is set once the area is laid out, when shown.
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                // Without a range setValue() would be clamped to 0 and the case would pass without
                // having scrolled. With full = 200, a label of 204 in an area of 100 gives a range
                // of at least 104, so the value 50 hides text on both sides.
                ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
                area->horizontalScrollBar()->setValue(full / 4);
            } else {
                label->setParent(parent);
                label->setGeometry(QRect(QPoint(10, 10), c.size));
            }
            widget = label;
        }
        // A scrolled label's position is the scroll offset, so setting its geometry here would
        // undo the scrolling.
        if (c.kind != Scrolled)
            widget->setGeometry(QRect(QPoint(10, 10), c.size));
        const QStringList problems = i18ncheck::clippedProblems(&window);
        EXPECT_EQ(!problems.isEmpty(), c.clipped)
            << c.name << ": " << problems.join(u'\n').toStdString();
    }
}

TEST(I18nCheck, CjkIsHanKanaAndFullWidthPunctuation)
{
    // One full-width mark after Latin letters is enough to count, while accents, dashes, curly
    // quotes and the ellipsis are not, though they lie outside ASCII too.
    const struct
    {
        QString text;
        bool cjk;
    } cases[] = {
        {QStringLiteral("File"), false},
        {QStringLiteral("Café – “quoted” …"), false},
        {QStringLiteral("文件"), true},
        {QStringLiteral("ファイル"), true},
        {QStringLiteral("ひらがな"), true},
        {QStringLiteral("OK\u3002"), true}, // ideographic full stop
        {QStringLiteral("Save\uFF1A"), true}, // full-width colon
        {QStringLiteral("Done\uFF01"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(i18ncheck::hasCjk(c.text), c.cjk) << c.text.toStdString();
}

TEST(I18nCheck, UserTextsAndUntranslatedSources)
{
    TourWindow window;
    window.name = QStringLiteral("w");
    // Each entry is text, rectangle and painter; the rectangles stay empty, as the language checks
    // tested here go by the text.
    window.texts = {{QStringLiteral("文件"), {}, QStringLiteral("QMenu#")},
        {QStringLiteral("小明"), {}, QStringLiteral("QLabel#nick")},
        {QStringLiteral("音频"), {}, QStringLiteral("QLabel#")}};
    // Problems are expected in drawing order, as window name, quoted text and painter.
    const QStringList english {
        QStringLiteral("w: \"文件\" (QMenu#)"), QStringLiteral("w: \"音频\" (QLabel#)")};
    // The nickname is Chinese too, but it is passed as a user's own text and so is exempt.
    EXPECT_EQ(i18ncheck::englishProblems(window, {QStringLiteral("小明")}), english);
    // 音频 is the same in Japanese: drawn as is, it is no fault.
    const QHash<QString, QString> japanese {{QStringLiteral("文件"), QStringLiteral("ファイル")},
        {QStringLiteral("音频"), QStringLiteral("音频")}};
    // Here the nickname passes for another reason: the table has no entry for it. Only a source
    // text whose translation differs is reported.
    EXPECT_EQ(i18ncheck::untranslatedProblems(window, japanese),
        QStringList {QStringLiteral("w: \"文件\" (QMenu#)")});
}

} // namespace
