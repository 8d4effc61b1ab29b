/*
 * Checks a line edit with a title above it as one field: the texts its form starts with, and which
 * changes send which signal. Setters and typing are reported apart, through textChanged and
 * textEdited.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "Base/UIKit/LineEdit/WrappedLineEdit.h"

TEST(WrappedLineEditTest, FormStartsWithItsOwnTexts)
{
    WrappedLineEdit field;
    EXPECT_EQ(field.objectName(), QStringLiteral("WrappedLineEdit"));
    EXPECT_EQ(field.windowTitle(), QStringLiteral("Form"));
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(field.title().isEmpty());
    ASSERT_TRUE(field.lineEdit());
    EXPECT_EQ(field.lineEdit()->objectName(), QStringLiteral("lineEdit"));
    // The inner edit already shows the form's text while the field's own text() is still empty, so
    // the two do not agree until a text is set or typed.
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("input text"));
    EXPECT_EQ(
        field.findChild<QLabel *>(QStringLiteral("titleLbl"))->text(), QStringLiteral("title"));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(field.lineEdit()->palette().color(group, QPalette::PlaceholderText),
            QColor(0x69, 0x6B, 0x6F));
    }
}

TEST(WrappedLineEditTest, SettersEmitAsTheirPropertiesSay)
{
    WrappedLineEdit field;
    QSignalSpy title(&field, &WrappedLineEdit::titleChanged);
    QSignalSpy text(&field, &WrappedLineEdit::textChanged);
    QSignalSpy placeholder(&field, &WrappedLineEdit::placeholderTextChanged);

    field.setTitle(QStringLiteral("Region"));
    field.setTitle(QStringLiteral("Region"));
    // Setting an equal title or text emits again, unlike the placeholder setter below, which stays
    // silent when nothing changes.
    EXPECT_EQ(title.count(), 2);
    EXPECT_EQ(
        field.findChild<QLabel *>(QStringLiteral("titleLbl"))->text(), QStringLiteral("Region"));

    field.setText(QStringLiteral("Mia"));
    field.setText(QStringLiteral("Mia"));
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Mia"));

    // An empty placeholder on a fresh field is no change, so this call and the two after it make
    // one signal in total.
    field.setPlaceholderText(QString());
    EXPECT_EQ(placeholder.count(), 0);
    field.setPlaceholderText(QStringLiteral("Your name"));
    field.setPlaceholderText(QStringLiteral("Your name"));
    EXPECT_EQ(placeholder.count(), 1);
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("Your name"));
}

TEST(WrappedLineEditTest, TypingEmitsTextEditedOnly)
{
    WrappedLineEdit field;
    // Removes the form's starting text so that typing begins from nothing; done before the spies
    // exist, so its own signal is not counted.
    field.setText(QString());
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QSignalSpy edited(&field, &WrappedLineEdit::textEdited);
    QSignalSpy changed(&field, &WrappedLineEdit::textChanged);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("ab"));
    // Each key sends the whole text so far: first a, then ab.
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.last().at(0).toString(), QStringLiteral("ab"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    EXPECT_EQ(changed.count(), 0);
}
