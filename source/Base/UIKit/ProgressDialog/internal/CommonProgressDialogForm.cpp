#include "Base/UIKit/ProgressDialog/internal/CommonProgressDialogForm.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "Base/UIKit/Button/CommonButton.h"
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

} // namespace

void CommonProgressDialogForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CommonProgressDialog"));
    dialog->resize(413, 211);
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(16777215, 16777215);
    dialog->setStyleSheet(
        QStringLiteral("#CommonProgressDialog {\nbackground: transparent;\n}\n\n.QFrame {\nborder: "
                       "none;\n}"));

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    fakeFrame = makeFrame(dialog, "fakeFrame");
    fakeFrame->setStyleSheet(QStringLiteral("#frame{border-radius: 6px;\n}"));
    verticalLayout_4 = new QVBoxLayout(fakeFrame);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    frame = new QWidget(fakeFrame);
    frame->setObjectName(QStringLiteral("frame"));
    // The minimum is one more than the maximum; the minimum wins, 389 wide.
    frame->setMinimumSize(389, 0);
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
    horizontalLayout->setSpacing(0);
    // -1: the style's own margin.
    horizontalLayout->setContentsMargins(-1, 14, -1, 0);
    horizontalLayout->addItem(makeCentringSpacer());
    iconView = new CommonActivityIndicator(iconFrame);
    iconView->setObjectName(QStringLiteral("iconView"));
    iconView->setFixedSize(44, 44);
    iconView->setStyleSheet(
        QStringLiteral("#iconView{border-image: "
                       "url(://res/Base/UIKit/Common/ActivityIndicator/load_00001.png);}"));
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
    titleLbl->setStyleSheet(
        QStringLiteral("#titleLbl{color: #FFF;\ntext-align: center;\nfont-size: 13px;\nfont-style: "
                       "normal;\nfont-weight: 400;\nline-height: 16px;}"));
    titleLbl->setText(QStringLiteral("title"));
    titleLbl->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(titleLbl);
    verticalLayout_5->addWidget(textFrame);

    buttonframe = makeFrame(contentFrame, "buttonframe");
    buttonframe->setMinimumSize(0, 50);
    buttonframe->setMaximumSize(16777215, 50);
    horizontalLayout_2 = new QHBoxLayout(buttonframe);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(8);
    horizontalLayout_2->setContentsMargins(8, 8, 8, 8);
    cancelBtn = new CommonButton(buttonframe);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setFixedSize(116, 34);
    cancelBtn->setStyleSheet(QStringLiteral(
        "#cancelBtn{border-radius: 4px;\nborder: 1px solid #343740;\nbackground: #646876;\ncolor: "
        "#FFF;\ntext-align: center;\nfont-size: 13px;\nfont-style: normal;\nfont-weight: "
        "400;\nline-height: normal;}\n#cancelBtn:pressed{border-radius: 4px;\nborder: 1px solid "
        "#343740;\nbackground: rgba(100, 104, 118, 0.3);\ncolor: rgba(255, 255, 255, "
        "0.3);\ntext-align: center;\nfont-size: 13px;\nfont-style: normal;\nfont-weight: "
        "400;\nline-height: normal;}\n"));
    cancelBtn->setText(QStringLiteral("取消"));
    horizontalLayout_2->addWidget(cancelBtn, 0, Qt::AlignVCenter);

    progressWidget = new QWidget(buttonframe);
    progressWidget->setObjectName(QStringLiteral("progressWidget"));
    progressWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progressWidget->setMinimumSize(0, 34);
    progressWidget->setMaximumSize(16777215, 34);
    progressWidget->setStyleSheet(QStringLiteral(
        "#progressWidget{border-radius: 4px;\nborder: 1px solid #343740;\nbackground: #1A1B1F;}"));
    percentWidget = new QWidget(progressWidget);
    percentWidget->setObjectName(QStringLiteral("percentWidget"));
    percentWidget->setGeometry(0, 0, 41, 32);
    percentWidget->setStyleSheet(
        QStringLiteral("#percentWidget{\nmargin:1px;\nborder-radius: 4px;\nbackground: #9087F6;}"));
    // Made after the fill, so it is drawn above it.
    progressLbl = new QLabel(progressWidget);
    progressLbl->setObjectName(QStringLiteral("progressLbl"));
    progressLbl->setGeometry(110, 10, 31, 16);
    progressLbl->setStyleSheet(
        QStringLiteral("#progressLbl{color: #FFF;\ntext-align: center;\nfont-size: 13px;\nfont-"
                       "style: normal;\nfont-weight: 400;\nline-height: normal;}"));
    progressLbl->setText(QStringLiteral("12%"));
    horizontalLayout_2->addWidget(progressWidget, 0, Qt::AlignVCenter);
    verticalLayout_5->addWidget(buttonframe);

    verticalLayout_2->addWidget(contentFrame);
    verticalLayout_4->addWidget(frame);
    verticalLayout->addWidget(fakeFrame);
}
