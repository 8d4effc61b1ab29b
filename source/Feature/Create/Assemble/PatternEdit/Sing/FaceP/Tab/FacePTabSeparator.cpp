/*
 * Builds a fixed 2 x 12 line held in the vertical middle by an expanding spacer above and below
 * it.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabSeparator.h"

#include <QFrame>
#include <QSpacerItem>
#include <QVBoxLayout>

FacePTabSeparator::FacePTabSeparator(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FacePTabSeparator"));
    resize(18, 32);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // The side margins and the line add up to the 18 pixels of width set above: 8 + 2 + 8.
    verticalLayout->setContentsMargins(8, 0, 8, 0);
    verticalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("FacePTabSeparatorLine"));
    line->setFixedSize(2, 12);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    // The selector depends on the object name set above, so the two must change together.
    line->setStyleSheet(QStringLiteral(
        "#FacePTabSeparatorLine{\nborder-radius:2px;\nbackground-color:#2F3440;\n}"));
    verticalLayout->addWidget(line);
    verticalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
