/*
 * Caps the feedback description at k_maxLength UTF-16 units by re-checking the whole text after
 * each change.
 */
#include "Feature/Feedback/Widgets/FeedbackTextEdit.h"

#include <QTextCursor>

FeedbackTextEdit::FeedbackTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setPlaceholderText(
        tr("请描述您遇到的问题，包括操作过程与出现问题的现象\n并留下您的联系方式！"));
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::PlaceholderText, QColor(255, 255, 255, 77));
    setPalette(pal);
    connect(this, &QPlainTextEdit::textChanged, this,
        &FeedbackTextEdit::handlePlainTextEditTextChanged);
}

void FeedbackTextEdit::handlePlainTextEditTextChanged()
{
    const QString text = toPlainText();
    if (text.size() <= k_maxLength)
        return;
    // Half a surrogate pair would be sent as an unreadable character.
    int cut = k_maxLength;
    // With 199 plain characters and an emoji, the size is 201 and unit 199 is a high surrogate, so
    // the cut falls to 199.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    // setPlainText emits textChanged again; the nested call returns at the size check. It also
    // resets the cursor to the start, hence the move below.
    setPlainText(text.left(cut));
    QTextCursor cursor = textCursor();
    cursor.setPosition(cut);
    setTextCursor(cursor);
}
