/*
 * A checkable square button whose side is m_hintHeight. setHintHeight derives the icon size from
 * it and sizeHint reports it to the layout.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelShelfExpandButton.h"

#include <QIcon>

namespace {

const QString kExpandIcon
    = QStringLiteral("://res/Feature/Singer/Library/List/FilterArea/LabelShelf/expand.svg");
const QString kCollapseIcon
    = QStringLiteral("://res/Feature/Singer/Library/List/FilterArea/LabelShelf/collapse.svg");
const QString kStyle = QStringLiteral("QPushButton{border-radius: 2px;border: 1px solid #343740;"
                                      "background-color: #292C32;}"
                                      "QPushButton:checked{background-color: #646876;}");

} // namespace

SingerLibListLabelShelfExpandButton::SingerLibListLabelShelfExpandButton(QWidget *parent)
    : SingerPicturedPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    // Fixed in both directions, so layouts that respect the policy neither stretch nor shrink the
    // square.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(kStyle);
    // Checked is expanded, so the "on" picture is the collapse arrow.
    QIcon icon;
    icon.addFile(kExpandIcon, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(kCollapseIcon, QSize(), QIcon::Normal, QIcon::On);
    setIcon(icon);
    // Applies the default of 20 through the setter, so the icon has a matching size before a shelf
    // sets the height.
    setHintHeight(m_hintHeight);
}

void SingerLibListLabelShelfExpandButton::setHintHeight(int height)
{
    m_hintHeight = height;
    const int iconHeight = height / 2;
    // The icon is 1.25 times as wide as high, rounded down: height 20 gives 10 and 12.5, so 12 by
    // 10, and height 24 gives 15 by 12.
    setIconSize(QSize(int(iconHeight * 10 * 0.125), iconHeight));
    // Tells the parent layout that the size hint has changed.
    updateGeometry();
}

QSize SingerLibListLabelShelfExpandButton::sizeHint() const
{
    return QSize(m_hintHeight, m_hintHeight);
}
