#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "Base/Core/QFont/QFontHelper.h"

namespace {

class QFontHelperTest : public ::testing::Test
{
protected:
    void TearDown() override { QApplication::setFont(m_saved); }

    QFont m_saved = QApplication::font();
};

TEST_F(QFontHelperTest, TabularFamilyDropsTheA)
{
    const struct
    {
        const char *family;
        const char *tabular;
    } cases[] = {
        {"Sarasa AUI SC", "Sarasa UI SC"},
        {"Sarasa AUI J", "Sarasa UI J"},
        {"Sarasa aui SC", "Sarasa aui SC"},
        {"Plain Sans", "Plain Sans"},
    };
    for (const auto &c : cases) {
        QApplication::setFont(QFont(c.family));
        EXPECT_EQ(QFontHelper::getTNumFontFamily(), c.tabular) << c.family;
        EXPECT_EQ(QFontHelper::getPNumFontFamily(), c.family) << c.family;
    }
}

} // namespace
