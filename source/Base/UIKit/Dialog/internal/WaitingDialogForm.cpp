/*
 * Builds the card of a waiting dialog and fits it to its title. setupUi describes the card in a
 * Look, has the inherited setupCard create it, and then adds the cancel button to the row that
 * call made. It must run first, since showContent and applyTitle work on those widgets.
 */
#include "Base/UIKit/Dialog/internal/WaitingDialogForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "Base/UIKit/Button/CommonButton.h"

namespace {

constexpr int kIndicatorSide = 46;

} // namespace

void WaitingDialogForm::setupUi(QDialog *dialog, const char *dialogName)
{
    Look look;
    look.dialogName = dialogName;
    look.dialogSize = QSize(413, 211);
    look.dialogLayoutName = "verticalLayout";
    look.fakeFrameLayoutName = "verticalLayout_4";
    look.fakeFrameStyleSheet = "#frame{border-radius: 6px;\n}";
    look.styledFrame = false;
    look.frameMinimumWidth = 389;
    look.iconRowSpacing = 0;
    look.buttonRowSpacing = 8;
    look.newIconView
        = [](QWidget *parent) -> QLabel * { return new CommonActivityIndicator(parent); };
    look.iconViewStyleSheet = "#iconView{border-image: "
                              "url(://res/Base/UIKit/Common/ActivityIndicator/load_00001.png);}";
    setupCard(dialog, look);
    // Lifts any size limits on the dialog, 16777215 being Qt's maximum widget size, so that it can
    // follow the card as the title line comes and goes.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(16777215, 16777215);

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
    // Each dialog built on this form holds this text in its own context.
    cancelBtn->setText(
        QCoreApplication::translate(dialogName, QT_TRANSLATE_NOOP("CommonLoadingDialog", "取消")));
    horizontalLayout_2->addWidget(cancelBtn, 0, Qt::AlignVCenter);
}

void WaitingDialogForm::showContent(const QString &title)
{
    iconFrame->show();
    iconView->setFixedSize(kIndicatorSide, kIndicatorSide);
    // Leaves 14 px beyond the indicator: 46 + 14 gives a row 60 px high.
    iconFrame->setFixedHeight(static_cast<int>(float(kIndicatorSide) + 14.0f));
    iconView->adjustSize();

    // The title line is shown or hidden before the card is measured, as a hidden label takes no
    // room in its layout.
    applyTitle(title);
    titleLbl->adjustSize();
    adjustCardSize();
}

// Does not refit the card, so a caller that changes the title alone must follow with
// adjustCardSize. An empty title hides the label but leaves its old text in place.
void WaitingDialogForm::applyTitle(const QString &title)
{
    if (!title.isEmpty()) {
        titleLbl->show();
        titleLbl->setText(title);
    } else {
        titleLbl->hide();
    }
}
