#include "Base/UIKit/WindowControl/internal/MacOSWindowControlButtonsForm.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Five rules, the later winning at equal weight: a disabled button shows its disabled image
// even in an inactive window.
QString buttonStyleSheet(const QString &name, const QString &kind)
{
    const QString folder = QStringLiteral(":/res/Base/UIKit/WindowControl/macOS/");
    const QString rule = QStringLiteral("#%1%2 {\n\timage: url(%3);\n}");
    const QStringList rules = {
        rule.arg(name, QString(), folder + kind + QStringLiteral("_normal.svg")),
        rule.arg(name, QStringLiteral(":hover"), folder + kind + QStringLiteral("_hover.svg")),
        rule.arg(name, QStringLiteral(":pressed"), folder + kind + QStringLiteral("_press.svg")),
        rule.arg(name, QStringLiteral("[windowNotActive=\"true\"]"),
            folder + QStringLiteral("nofocus.svg")),
        rule.arg(name, QStringLiteral(":disabled"), folder + QStringLiteral("disabled.svg")),
    };
    return rules.join(QStringLiteral("\n\n"));
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &kind)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setStyleSheet(buttonStyleSheet(name, kind));
    return button;
}

} // namespace

void MacOSWindowControlButtonsForm::setupUi(QWidget *set)
{
    if (set->objectName().isEmpty())
        set->setObjectName(QStringLiteral("MacOSWindowControlButtons"));
    set->resize(139, 46);
    set->setStyleSheet(QStringLiteral("#MacOSWindowControlButtons {\nbackground: "
                                      "transparent;\n}\nQPushButton {\nborder: none;\nheight: "
                                      "12px;\nwidth: 12px;\n}"));

    verticalLayout = new QVBoxLayout(set);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    mainLayout = new QHBoxLayout();
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(8);
    // -1: the style's own right margin.
    mainLayout->setContentsMargins(8, 8, -1, 8);
    closeButton = makeButton(set, QStringLiteral("closeButton"), QStringLiteral("close"));
    mainLayout->addWidget(closeButton);
    minButton = makeButton(set, QStringLiteral("minButton"), QStringLiteral("min"));
    mainLayout->addWidget(minButton);
    maxButton = makeButton(set, QStringLiteral("maxButton"), QStringLiteral("max"));
    mainLayout->addWidget(maxButton);
    mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    verticalLayout->addLayout(mainLayout);
    verticalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QMetaObject::connectSlotsByName(set);
}
