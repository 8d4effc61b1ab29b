#include "Base/UIKit/WindowControl/internal/WindowsWindowControlButtonsForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>

namespace {

QString iconRule(const QString &selector, const QString &image)
{
    return QStringLiteral("%1{\n    image: url(:/res/Base/UIKit/WindowControl/windows/%2);\n    "
                          "width: 24;\n    height: 24;\n}")
        .arg(selector, image);
}

QPushButton *makeButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setText(QString());
    return button;
}

} // namespace

void WindowsWindowControlButtonsForm::setupUi(QWidget *set)
{
    if (set->objectName().isEmpty())
        set->setObjectName(QStringLiteral("WindowsWindowControlButtons"));
    set->resize(84, 24);
    set->setWindowTitle(QStringLiteral("Form"));
    const QStringList rules = {
        iconRule(QStringLiteral("#miniBtn"), QStringLiteral("win_min.svg")),
        iconRule(QStringLiteral("#zoomBtn"), QStringLiteral("win_max.svg")),
        iconRule(QStringLiteral("#zoomBtn[status=\"max\"]"), QStringLiteral("win_back_normal.svg")),
        iconRule(QStringLiteral("#closeBtn"), QStringLiteral("win_close.svg")),
    };
    set->setStyleSheet(QStringLiteral(".QFrame{\nborder:none;\nbackground: "
                                      "transparent;\n}\nQPushButton {\nborder: none;\n}\n")
        + rules.join(QStringLiteral("\n\n")));

    horizontalLayout = new QHBoxLayout(set);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    winWindowControlButtonRootFrame = new QFrame(set);
    winWindowControlButtonRootFrame->setObjectName(
        QStringLiteral("winWindowControlButtonRootFrame"));
    winWindowControlButtonRootFrame->setFrameShape(QFrame::NoFrame);
    winWindowControlButtonRootFrame->setFrameShadow(QFrame::Plain);
    horizontalLayout_2 = new QHBoxLayout(winWindowControlButtonRootFrame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    miniBtn = makeButton(winWindowControlButtonRootFrame, QStringLiteral("miniBtn"));
    horizontalLayout_2->addWidget(miniBtn);
    zoomBtn = makeButton(winWindowControlButtonRootFrame, QStringLiteral("zoomBtn"));
    horizontalLayout_2->addWidget(zoomBtn);
    closeBtn = makeButton(winWindowControlButtonRootFrame, QStringLiteral("closeBtn"));
    horizontalLayout_2->addWidget(closeBtn);
    horizontalLayout->addWidget(winWindowControlButtonRootFrame);

    zoomBtn->setProperty(
        "status", QVariant(QCoreApplication::translate("WindowsWindowControlButtons", "normal")));

    QMetaObject::connectSlotsByName(set);
}
