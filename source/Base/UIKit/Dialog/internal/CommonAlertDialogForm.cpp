#include "Base/UIKit/Dialog/internal/CommonAlertDialogForm.h"

#include <QLabel>

void CommonAlertDialogForm::setupUi(QDialog *dialog)
{
    Look look;
    look.dialogName = "CommonAlertDialog";
    look.dialogSize = QSize(412, 237);
    look.dialogLayoutName = "verticalLayout_4";
    look.fakeFrameLayoutName = "verticalLayout";
    look.fakeFrameStyleSheet = nullptr;
    look.styledFrame = true;
    look.frameMinimumWidth = 388;
    look.iconRowSpacing = -1;
    look.buttonRowSpacing = 0;
    look.newIconView = [](QWidget *parent) { return new QLabel(parent); };
    look.iconViewStyleSheet = "#iconView{\nborder-image: "
                              "url(://res/Base/UIkit/Common/Dialog/dialog_warning.svg);\n}";
    setupCard(dialog, look);

    titleLbl->setWordWrap(true);
    messageLbl = addTextLabel("messageLbl", "message");
    messageLbl->setWordWrap(true);
}
