#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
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

    const QList<DrawnText> texts = recordWindowTexts(&window);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("Hello"));
    EXPECT_EQ(texts[0].widget, QStringLiteral("QLabel#greeting"));
    const QFontMetricsF metrics(label->font());
    EXPECT_NEAR(texts[0].rect.left(), 30.0, 1.0);
    EXPECT_NEAR(texts[0].rect.width(), metrics.horizontalAdvance(QStringLiteral("Hello")), 1.0);
    EXPECT_GT(texts[0].rect.top(), 20.0);
    EXPECT_LT(texts[0].rect.bottom(), 60.0);
}

TEST(RecordingDevice, OverflowIsTextDrawnPastTheWidgetsEdges)
{
    const QString caption = QStringLiteral("A rather long caption for a button");
    const QFontMetrics metrics(QApplication::font());
    const int full = metrics.horizontalAdvance(caption);
    const QString elided = metrics.elidedText(caption, Qt::ElideRight, full / 2);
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
        window.resize(full * 2 + 100, 60);
        QWidget *widget = c.button ? static_cast<QWidget *>(new QPushButton(c.text, &window))
                                   : new QLabel(c.text, &window);
        widget->setGeometry(10, 10, c.width, 30);
        const QStringList problems = i18ncheck::overflowProblems(&window);
        EXPECT_EQ(!problems.isEmpty(), c.overflows) << c.name << ": " << problems.join(u'\n').toStdString();
    }
}

TEST(I18nCheck, CjkIsHanKanaAndFullWidthPunctuation)
{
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
    window.texts = {{QStringLiteral("文件"), {}, QStringLiteral("QMenu#")},
        {QStringLiteral("小明"), {}, QStringLiteral("QLabel#nick")},
        {QStringLiteral("音频"), {}, QStringLiteral("QLabel#")}};
    const QStringList english {
        QStringLiteral("w: \"文件\" (QMenu#)"), QStringLiteral("w: \"音频\" (QLabel#)")};
    EXPECT_EQ(i18ncheck::englishProblems(window, {QStringLiteral("小明")}), english);
    // 音频 is the same in Japanese: drawn as is, it is no fault.
    const QHash<QString, QString> japanese {{QStringLiteral("文件"), QStringLiteral("ファイル")},
        {QStringLiteral("音频"), QStringLiteral("音频")}};
    EXPECT_EQ(i18ncheck::untranslatedProblems(window, japanese),
        QStringList {QStringLiteral("w: \"文件\" (QMenu#)")});
}

} // namespace
