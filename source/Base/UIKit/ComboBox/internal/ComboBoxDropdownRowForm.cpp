#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownRowForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

QHBoxLayout *setUpComboBoxDropdownRow(QWidget *row)
{
    row->resize(328, 68);
    row->setStyleSheet(QStringLiteral(
        "#ccbddiMainWidget{background-color: #1A1B1F;}"
        "#ccbddiMainWidget:hover{background-color: #9087F6;}"
        "#indicatorLabel{image: url(:/res/Base/UIKit/Common/Combobox/"
        "common_combobox_dropdown_indicator.svg);}"
        "#textLabel{border: none;background: transparent;color: #FFFFFF;font-weight: 400;"
        "font-size: 11px;line-height: 16px;}"));

    auto *verticalLayout = new QVBoxLayout(row);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *mainWidget = new QWidget(row);
    mainWidget->setObjectName(QStringLiteral("ccbddiMainWidget"));
    verticalLayout->addWidget(mainWidget);

    auto *rowLayout = new QHBoxLayout(mainWidget);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    return rowLayout;
}
