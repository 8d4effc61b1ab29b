#include "Base/UIKit/ColorToggle/ColorToggleStyle.h"

ColorToggleStyle::ColorToggleStyle()
    : m_backColor(QColor(Qt::white), QColor(Qt::white))
    , m_textColor(QColor(Qt::black), QColor(Qt::black))
    // Unchecked icons stay invisible until a style gives them a colour.
    , m_imageColor(QColor(Qt::white), QColor(0, 0, 0, 0))
{ }
