/*
 * Builds a fixed strip whose single child draws the line, styled by the sheet set on the strip
 * itself.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedDragLineWidget.h"

#include <QVBoxLayout>

RecipeSeedDragLineWidget::RecipeSeedDragLineWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecipeSeedDragLineWidget"));
    setFixedSize(8, 290);
    setStyleSheet(QStringLiteral("#rsdlwMainWid{\nborder-right: 1px solid #FFFFFF;\n}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 11, 0, 11);
    layout->setSpacing(0);
    auto *line = new QWidget(this);
    // Has to match the #rsdlwMainWid selector above, or no border is drawn.
    line->setObjectName(QStringLiteral("rsdlwMainWid"));
    // A plain QWidget paints its style sheet's border only with this.
    line->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(line);
}

RecipeSeedDragLineWidget::~RecipeSeedDragLineWidget() = default;
