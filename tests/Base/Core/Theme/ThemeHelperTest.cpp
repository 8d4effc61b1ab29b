/*
 * Switches the whole application to the forced dark look and checks the palette, the style and the
 * theme override of the frameless window kit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "Base/Core/Theme/ThemeHelper.h"
#include "Platform/FramelessHelper/FramelessManager.h"

namespace {

TEST(ThemeHelperTest, ForcesADarkPaletteAndTheKitsDarkTheme)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end.
    const QPalette before = QApplication::palette();
    ThemeHelper::overrideSystemThemeToDark();
    const QPalette dark = QApplication::palette();
    // Lightness runs from 0 to 255, so below 64 is the darkest quarter.
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 64);
    EXPECT_EQ(dark.color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(dark.color(QPalette::Highlight), QColor("#9087F6"));
    EXPECT_EQ(QApplication::style()->name(), "fusion");
    EXPECT_EQ(FramelessManager::instance()->overrideTheme(), FramelessManager::SystemTheme::Dark);
    QApplication::setPalette(before);
}

} // namespace
