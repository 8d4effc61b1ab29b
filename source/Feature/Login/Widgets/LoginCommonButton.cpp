#include "Feature/Login/Widgets/LoginCommonButton.h"

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {

struct Scheme
{
    const char *background;
    const char *text;
    const char *pressedBackground;
    const char *pressedText;
    const char *disabledBackground;
    const char *disabledText;
};

constexpr Scheme kAccent {"#9087F6", "#FFF", "rgba(144, 135, 246, 0.3)", "rgba(255, 255, 255, 0.3)",
    "#646876", "#4DFFFFFF"};
constexpr Scheme kNeutral {"#646876", "#FFF", "rgba(100, 104, 118, 0.3)",
    "rgba(255, 255, 255, 0.3)", "#202226", "rgba(52, 55, 64, 1)"};

QString rule(const QString &selector, const char *background, const char *text)
{
    return QStringLiteral("%1{border-radius: 4px;border: 1px solid #343740;background: %2;"
                          "color: %3;text-align: center;font-size: 13px;font-style: normal;"
                          "font-weight: 400;line-height: normal;}")
        .arg(selector, QLatin1String(background), QLatin1String(text));
}

QString styleSheetFor(const QString &name, const Scheme &scheme)
{
    const QString selector = QStringLiteral("#") + name;
    return rule(selector, scheme.background, scheme.text)
        + rule(selector + QStringLiteral(":pressed"), scheme.pressedBackground, scheme.pressedText)
        + rule(
            selector + QStringLiteral(":disabled"), scheme.disabledBackground, scheme.disabledText);
}

} // namespace

LoginCommonButton::LoginCommonButton(QWidget *parent)
    : CommonButton(parent)
{ }

void LoginCommonButton::makeContent()
{
    const QString name = objectName();
    if (name.isEmpty())
        return;
    const Scheme *scheme = nullptr;
    switch (style()) {
    case Primary:
        scheme = &kAccent;
        break;
    case Secondary:
        scheme = &kNeutral;
        break;
    }
    if (!scheme)
        return;
    setStyleSheet(styleSheetFor(name, *scheme));
    QStyleHelper::updateStyle(this, this);
}
