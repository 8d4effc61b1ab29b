#pragma once

class QLayout;
class QWidget;

// GUI thread only.
class QWidgetHelper
{
public:
    // Puts newWidget where widget stands in layout (nested layouts searched), deletes the
    // old widget later and points widget at newWidget.
    static void replaceUiWidget(QWidget *&widget, QLayout *layout, QWidget *newWidget);
};
