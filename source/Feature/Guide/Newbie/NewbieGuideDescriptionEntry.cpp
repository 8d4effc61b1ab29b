/*
 * Lays out one row as a fixed-size check mark beside a text label that takes the remaining width
 * and wraps. The text reaches the label through setContent, which also keeps a copy for the
 * content property and reports changes.
 */
#include "Feature/Guide/Newbie/NewbieGuideDescriptionEntry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NewbieGuideDescriptionEntry::NewbieGuideDescriptionEntry(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewbieGuideDescriptionEntry"));
    resize(321, 121);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The selector matches this object's name, so the rule does not cascade to the icon and text
    // labels.
    setStyleSheet(QStringLiteral("#NewbieGuideDescriptionEntry {\n\tbackground: transparent;\n}"));

    auto *rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);

    auto *iconLayout = new QVBoxLayout;
    // Two pixels from the top bring the 14-pixel mark down towards the first line of text.
    iconLayout->setContentsMargins(0, 2, 0, 0);
    iconLayout->setSpacing(0);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(14, 14);
    m_iconLabel->setStyleSheet(QStringLiteral(
        "image: url(\":/res/Feature/Guide/Newbie/check_mark.png\");\nwidth: 14px;\nheight: 14px;"));
    iconLayout->addWidget(m_iconLabel);
    // Keeps the mark at the top of a row that wraps to several lines.
    iconLayout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Index 1 is the spacer added above, so extra height goes there and not to the mark.
    iconLayout->setStretch(1, 1);
    rowLayout->addLayout(iconLayout);

    m_contentLabel = new QLabel(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_contentLabel->setStyleSheet(
        QStringLiteral("color: #646876;\nfont-size: 14px;\nfont-weight: 400px;"));
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setWordWrap(true);
    // Starts from the label's current font so that only the letter spacing is replaced.
    QFont font = m_contentLabel->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.96);
    m_contentLabel->setFont(font);
    rowLayout->addWidget(m_contentLabel);
}

// Delegates first, because setContent needs the label to exist.
NewbieGuideDescriptionEntry::NewbieGuideDescriptionEntry(const QString &content, QWidget *parent)
    : NewbieGuideDescriptionEntry(parent)
{
    setContent(content);
}

NewbieGuideDescriptionEntry::~NewbieGuideDescriptionEntry() = default;

void NewbieGuideDescriptionEntry::setContent(const QString &content)
{
    // The stored text starts empty, as does the label, so setting an empty text on a new row does
    // nothing and emits nothing.
    if (content == m_content)
        return;
    m_content = content;
    emit contentChanged();
    m_contentLabel->setText(content);
}
