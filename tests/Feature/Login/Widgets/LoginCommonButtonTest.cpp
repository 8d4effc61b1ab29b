// The login windows' command button: its colours per style, and nothing without a name.
#include <gtest/gtest.h>

#include "Feature/Login/Widgets/LoginCommonButton.h"

namespace {

TEST(LoginCommonButtonTest, StyleSheetFollowsTheStyle)
{
    const struct
    {
        CommonButton::Style style;
        QStringList rules;
    } cases[] = {
        {CommonButton::Primary,
            {"#sendSmsBtn{border-radius: 4px;border: 1px solid #343740;background: #9087F6;color: "
             "#FFF;",
                "#sendSmsBtn:pressed{border-radius: 4px;border: 1px solid #343740;background: "
                "rgba(144, 135, 246, 0.3);color: rgba(255, 255, 255, 0.3);",
                "#sendSmsBtn:disabled{border-radius: 4px;border: 1px solid #343740;background: "
                "#646876;color: #4DFFFFFF;"}},
        {CommonButton::Secondary,
            {"#sendSmsBtn{border-radius: 4px;border: 1px solid #343740;background: #646876;color: "
             "#FFF;",
                "#sendSmsBtn:pressed{border-radius: 4px;border: 1px solid #343740;background: "
                "rgba(100, 104, 118, 0.3);color: rgba(255, 255, 255, 0.3);",
                "#sendSmsBtn:disabled{border-radius: 4px;border: 1px solid #343740;background: "
                "#202226;color: rgba(52, 55, 64, 1);"}},
    };
    for (const auto &c : cases) {
        LoginCommonButton button;
        button.setObjectName("sendSmsBtn");
        button.setStyle(c.style);
        for (const QString &rule : c.rules)
            EXPECT_TRUE(button.styleSheet().contains(rule)) << rule.toStdString();
        EXPECT_TRUE(button.styleSheet().contains(
            "text-align: center;font-size: 13px;font-style: normal;font-weight: 400;line-height: "
            "normal;}"));
    }
}

TEST(LoginCommonButtonTest, WithoutANameKeepsTheKitsLook)
{
    LoginCommonButton button;
    EXPECT_TRUE(button.styleSheet().isEmpty());
    button.setStyle(CommonButton::Secondary);
    button.setTitle("继续");
    EXPECT_TRUE(button.styleSheet().isEmpty());
    EXPECT_EQ(button.text(), "继续");

    // A title set after naming brings the login colours in.
    button.setObjectName("continueBtn");
    button.setTitle("继续");
    EXPECT_TRUE(button.styleSheet().contains("#continueBtn{"));
}

} // namespace
