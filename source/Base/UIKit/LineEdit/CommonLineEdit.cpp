/*
 * Sets the look of a text field once, at construction, through a palette and a style sheet.
 */
#include "Base/UIKit/LineEdit/CommonLineEdit.h"

#include <QPalette>

CommonLineEdit::CommonLineEdit(QWidget *parent)
    : BaseLineEdit(parent)
{
    QPalette palette = this->palette();
    // The sheet below names no placeholder colour, so the palette supplies it: white at alpha
    // 0x4D, 77 of 255 or about 30 percent.
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor(255, 255, 255, 0x4D));
    setPalette(palette);
    setStyleSheet(QStringLiteral(
        "QLineEdit {border: 1px solid #343740;border-radius: 4px;background-color: #202226;"
        "padding-left: 10px;font-weight: 400;font-size: 11px;line-height: 13px;"
        "color: #FFFFFF;}"));
}
