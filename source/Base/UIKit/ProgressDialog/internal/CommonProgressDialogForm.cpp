#include "Base/UIKit/ProgressDialog/internal/CommonProgressDialogForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

void CommonProgressDialogForm::setupUi(QDialog *dialog)
{
    WaitingDialogForm::setupUi(dialog, "CommonProgressDialog");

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
}
