/*
 * Builds a framed row with a title label on one side and a text field on the other, and keeps
 * copies of the title, text and placeholder beside the widgets. Text set by code goes through
 * setText and is announced by textChanged. Text typed by the user comes back from the inner field
 * and is announced by textEdited, so the two sources stay apart.
 */
#include "Base/UIKit/LineEdit/WrappedLineEdit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

WrappedLineEdit::WrappedLineEdit(QWidget *parent)
    : QWidget(parent)
{
    // This must come first, since it creates the field that the palette and the connection below
    // use.
    setUpForm();

    QPalette palette = m_lineEdit->palette();
    // The same grey as the title's #696B6F.
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor(0x69, 0x6B, 0x6F));
    m_lineEdit->setPalette(palette);

    // QLineEdit emits textEdited for user edits but not for its setText, so setText on this widget
    // does not come back through here.
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_text = text;
        emit textEdited(text);
    });
}

// Builds the tree from the outside in: the outer frame holds the title and an inner frame, which
// holds the field. Each child is parented to its container, so Qt deletes them all with this
// widget.
void WrappedLineEdit::setUpForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WrappedLineEdit"));
    setWindowTitle(QCoreApplication::translate("WrappedLineEdit", "Form"));
    // This rule reaches every QFrame below, labels included; the outer frame gets its border back
    // from its own sheet.
    setStyleSheet(QStringLiteral("QFrame{\nborder:none;\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_frame = new QFrame(this);
    // The object names of the frame, title and field are the selectors of their sheets, so
    // renaming one without its sheet drops the styling.
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setStyleSheet(QStringLiteral(
        "#frame{\nborder-radius: 2px;\nborder: 1px solid #343740;\nbackground: #292C32;\n}"));
    verticalLayout->addWidget(m_frame);

    auto *horizontalLayout = new QHBoxLayout(m_frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(14);
    // Margin, minimum title width and spacing put at least 14 + 60 + 14 = 88 pixels before the
    // field.
    horizontalLayout->setContentsMargins(14, 0, 14, 0);

    m_titleLbl = new QLabel(m_frame);
    m_titleLbl->setObjectName(QStringLiteral("titleLbl"));
    m_titleLbl->setMinimumWidth(60);
    m_titleLbl->setStatusTip(QString());
    m_titleLbl->setText(QStringLiteral("title"));
    m_titleLbl->setStyleSheet(
        QStringLiteral("#titleLbl{\ncolor: #696B6F;\ntext-align: center;\nfont-size: 13px;\n"
                       "font-style: normal;\nfont-weight: 400;\nline-height: normal;\n}"));
    horizontalLayout->addWidget(m_titleLbl);

    m_editFrame = new QFrame(m_frame);
    m_editFrame->setObjectName(QStringLiteral("editFrame"));
    m_editFrame->setFrameShape(QFrame::StyledPanel);
    m_editFrame->setFrameShadow(QFrame::Raised);
    horizontalLayout->addWidget(m_editFrame);

    auto *horizontalLayout2 = new QHBoxLayout(m_editFrame);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(0);
    horizontalLayout2->setContentsMargins(0, 0, 0, 0);

    m_lineEdit = new QLineEdit(m_editFrame);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setStatusTip(QString());
    // This is real text, not a placeholder, so a placeholder shows only once the field has been
    // emptied.
    m_lineEdit->setText(QStringLiteral("input text"));
    m_lineEdit->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    m_lineEdit->setPlaceholderText(QString());
    m_lineEdit->setStyleSheet(QStringLiteral(
        "#lineEdit{\nborder:none;\nbackground: #292C32;\ncolor: #FFF;\ntext-align: left;\n"
        "font-size: 13px;\nfont-style: normal;\nfont-weight: 400;\nline-height: normal;\n}"));
    horizontalLayout2->addWidget(m_lineEdit);
}

void WrappedLineEdit::setTitle(const QString &title)
{
    m_title = title;
    m_titleLbl->setText(title);
    // Resizes the label to the new title at once; a longer title can take it past its 60-pixel
    // minimum.
    m_titleLbl->adjustSize();
    m_editFrame->adjustSize();
    emit titleChanged();
}

void WrappedLineEdit::setText(const QString &text)
{
    // The copy is updated before the signal, so a slot that reads it sees the new text. The signal
    // is sent even when the text is the same.
    m_text = text;
    m_lineEdit->setText(text);
    emit textChanged();
}

void WrappedLineEdit::setPlaceholderText(const QString &placeholderText)
{
    // Unlike the title and text setters, this one stays silent when nothing changes.
    if (placeholderText == m_placeholderText)
        return;
    m_placeholderText = placeholderText;
    m_lineEdit->setPlaceholderText(placeholderText);
    emit placeholderTextChanged();
}
