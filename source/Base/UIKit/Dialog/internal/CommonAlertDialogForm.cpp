#include "Base/UIKit/Dialog/internal/CommonAlertDialogForm.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/Movable/MovableWidgetHelper.h"

namespace {

QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QSpacerItem *makeCentringSpacer()
{
    return new QSpacerItem(147, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

constexpr const char *kLabelStyle = "{color: #FFF;\ntext-align: center;\nfont-size: 13px;\nfont-"
                                    "style: normal;\nfont-weight: 400;\nline-height: 16px;}";

} // namespace

void CommonAlertDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CommonAlertDialog"));
    dialog->resize(412, 237);
    dialog->setStyleSheet(
        QStringLiteral("#CommonAlertDialog {\nbackground: transparent;\n}\n\n.QFrame {\nborder: "
                       "none;\n}"));

    verticalLayout_4 = new QVBoxLayout(dialog);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));

    fakeFrame = makeFrame(dialog, "fakeFrame");
    verticalLayout = new QVBoxLayout(fakeFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frame = makeFrame(fakeFrame, "frame");
    frame->setMinimumSize(388, 0);
    frame->setMaximumSize(388, 16777215);
    frame->setStyleSheet(QStringLiteral(
        "#frame{border-radius: 10px;\nborder: 1px solid #343740;\nbackground: #343740;}"));
    verticalLayout_2 = new QVBoxLayout(frame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    topbar = new MovableWidgetHelper(frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setMinimumSize(0, 32);
    topbar->setMaximumSize(16777215, 32);
    topbar->setStyleSheet(QStringLiteral("#topbar{\nborder-top-left-radius:10px;\nborder-top-right-"
                                         "radius:10px;\nbackground: #343740;\n}"));
    verticalLayout_2->addWidget(topbar);

    contentFrame = makeFrame(frame, "contentFrame");
    contentFrame->setStyleSheet(QStringLiteral(
        "#contentFrame{\nborder-bottom-left-radius: 10px;\nborder-bottom-right-radius: "
        "10px;\nborder: 1px solid #343740;\nbackground: #292C32;\n}"));
    verticalLayout_5 = new QVBoxLayout(contentFrame);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setSpacing(0);
    verticalLayout_5->setContentsMargins(1, 0, 1, 1);

    iconFrame = makeFrame(contentFrame, "iconFrame");
    horizontalLayout = new QHBoxLayout(iconFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // -1: the style's own margin.
    horizontalLayout->setContentsMargins(-1, 14, -1, 0);
    horizontalLayout->addItem(makeCentringSpacer());
    iconView = new QLabel(iconFrame);
    iconView->setObjectName(QStringLiteral("iconView"));
    iconView->setFixedSize(44, 44);
    iconView->setStyleSheet(QStringLiteral("#iconView{\nborder-image: "
                                           "url(://res/Base/UIkit/Common/Dialog/"
                                           "dialog_warning.svg);\n}"));
    iconView->setText(QString());
    horizontalLayout->addWidget(iconView);
    horizontalLayout->addItem(makeCentringSpacer());
    verticalLayout_5->addWidget(iconFrame);

    textFrame = makeFrame(contentFrame, "textFrame");
    verticalLayout_3 = new QVBoxLayout(textFrame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(8);
    verticalLayout_3->setContentsMargins(-1, 14, -1, 14);
    titleLbl = new QLabel(textFrame);
    titleLbl->setObjectName(QStringLiteral("titleLbl"));
    titleLbl->setStyleSheet(QStringLiteral("#titleLbl") + QLatin1String(kLabelStyle));
    titleLbl->setText(QStringLiteral("title"));
    titleLbl->setAlignment(Qt::AlignCenter);
    titleLbl->setWordWrap(true);
    verticalLayout_3->addWidget(titleLbl);
    messageLbl = new QLabel(textFrame);
    messageLbl->setObjectName(QStringLiteral("messageLbl"));
    messageLbl->setStyleSheet(QStringLiteral("#messageLbl") + QLatin1String(kLabelStyle));
    messageLbl->setText(QStringLiteral("message"));
    messageLbl->setAlignment(Qt::AlignCenter);
    messageLbl->setWordWrap(true);
    verticalLayout_3->addWidget(messageLbl);
    verticalLayout_5->addWidget(textFrame);

    buttonframe = makeFrame(contentFrame, "buttonframe");
    buttonframe->setMinimumSize(0, 50);
    buttonframe->setMaximumSize(16777215, 50);
    horizontalLayout_2 = new QHBoxLayout(buttonframe);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(8, 8, 8, 8);
    verticalLayout_5->addWidget(buttonframe);

    verticalLayout_2->addWidget(contentFrame);
    verticalLayout->addWidget(frame);
    verticalLayout_4->addWidget(fakeFrame);
}
