/*
 * Checks that the feedback box keeps at most 200 UTF-16 units, whether text is pasted or typed,
 * and that its placeholder and scroll bars are set up as wanted. Pastes go through the
 * application's clipboard into a new editor for each case.
 */
#include "Feature/Feedback/Widgets/FeedbackTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(FeedbackTextEditTest, PasteIsCutAtTheLimitWithoutSplittingAPair)
{
    // One character but a surrogate pair, so it counts as two units. After 199 others only one
    // unit is free and the whole pair is dropped; after 198 it fits exactly.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
    } cases[] = {
        {"250 units", QString(250, 'x'), QString(200, 'x')},
        {"exactly the limit", QString(200, 'y'), QString(200, 'y')},
        {"emoji across the limit", QString(199, 'z') + emoji + "tail", QString(199, 'z')},
        {"emoji ending at the limit", QString(198, 'w') + emoji + "tail",
            QString(198, 'w') + emoji},
        {"lines count too", QString(150, 'v') + "\n" + QString(100, 'v'),
            QString(150, 'v') + "\n" + QString(49, 'v')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackTextEdit edit;
        QApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(edit.toPlainText(), c.kept);
        // Only a shortened paste has its cursor checked: it must stand at the end of the kept
        // text.
        if (c.pasted.size() > FeedbackTextEdit::k_maxLength) {
            EXPECT_EQ(edit.textCursor().position(), c.kept.size());
        }
    }
}

TEST(FeedbackTextEditTest, TypingPastTheLimitIsDropped)
{
    FeedbackTextEdit edit;
    edit.setPlainText(QString(200, 'a'));
    // setPlainText leaves the cursor at the start, so it is moved to where typing would append.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, "bc");
    EXPECT_EQ(edit.toPlainText(), QString(200, 'a'));
    EXPECT_EQ(edit.textCursor().position(), 200);
}

TEST(FeedbackTextEditTest, PlaceholderIsFaintWhiteAndScrollBarsAreOff)
{
    FeedbackTextEdit edit;
    EXPECT_EQ(edit.placeholderText(),
        QString("请描述您遇到的问题，包括操作过程与出现问题的现象\n并留下您的联系方式！"));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(
            edit.palette().color(group, QPalette::PlaceholderText), QColor(255, 255, 255, 77));
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
