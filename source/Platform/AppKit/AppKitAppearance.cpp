/*
 * Switches the application to the Fusion style and then installs a palette built from a handful of
 * dark shades and one accent colour.
 */
#include "Platform/AppKit/AppKitAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void AppKitAppearance::setDarkAqua()
{
    if (!qApp)
        return;
    // Fusion follows the palette everywhere; native desktop styles may ignore it.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    const QColor window(0x29, 0x2C, 0x32);
    const QColor base(0x20, 0x22, 0x26);
    const QColor alternate(0x1A, 0x1B, 0x1F);
    const QColor border(0x34, 0x37, 0x40);
    const QColor accent(0x90, 0x87, 0xF6);
    const QColor text(Qt::white);
    const QColor disabledText(0x80, 0x83, 0x8C);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternate);
    palette.setColor(QPalette::ToolTipBase, border);
    palette.setColor(QPalette::ToolTipText, text);
    // Hints share the grey of disabled text, so they do not look like entered text.
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, border);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    // lighter(130) multiplies the HSV value by 1.3, so the strongest channel goes from 64 to about
    // 83.
    palette.setColor(QPalette::Light, border.lighter(130));
    palette.setColor(QPalette::Midlight, border);
    palette.setColor(QPalette::Mid, alternate);
    palette.setColor(QPalette::Dark, alternate);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent.darker(120));
    // setColor without a group sets the active, inactive and disabled colours together, so the
    // disabled ones must follow the calls above or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // A disabled field takes the window colour and blends in, while a disabled button gets darker
    // than an enabled one.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, base);
    // Comes after setStyle, since a change of style can reset the palette.
    QApplication::setPalette(palette);
}
