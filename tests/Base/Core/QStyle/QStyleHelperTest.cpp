#include <gtest/gtest.h>

#include <QLabel>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {

TEST(QStyleHelperTest, NewPropertyValueTakesEffectAfterUpdate)
{
    QLabel label;
    label.setObjectName("wcbTitleLbl");
    label.setStyleSheet("QLabel#wcbTitleLbl[st=\"on\"] { color: #9087F6; }"
                        "QLabel#wcbTitleLbl[st=\"off\"] { color: #646876; }");
    label.setProperty("st", "off");
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#646876"));

    label.setProperty("st", "on");
    QStyleHelper::updateStyle(&label, &label);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#9087F6"));

    QStyleHelper::updateStyle(nullptr, &label);
    QStyleHelper::updateStyle(&label, nullptr);
}

// Built but not shown yet: the property set before its first polish is the one it shows.
TEST(QStyleHelperTest, AnUnpolishedWidgetTakesTheValueAtItsPolish)
{
    QWidget parent;
    auto *label = new QLabel(&parent);
    label->setObjectName("wcbTitleLbl");
    label->setStyleSheet("QLabel#wcbTitleLbl[st=\"on\"] { color: #9087F6; }"
                         "QLabel#wcbTitleLbl[st=\"off\"] { color: #646876; }");
    label->setProperty("st", "off");
    QStyleHelper::updateStyle(&parent, label);
    label->setProperty("st", "on");
    QStyleHelper::updateStyle(&parent, label);
    parent.show();
    EXPECT_TRUE(label->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#9087F6"));
}

} // namespace
