#include "Base/UIKit/ColorButton/ColorButtonStyle.h"

ColorButtonStyle::ColorButtonStyle()
    : m_backColor(QColor(Qt::white))
    , m_textColor(QColor(Qt::black))
    , m_imageColor(QColor(Qt::white))
{ }
