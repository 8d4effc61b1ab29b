/*
 * Builds the dialog's widgets on top of the base card and later fills them with content. setupUi()
 * comes first, since the other two methods use the widgets it creates. showContent() shows or
 * hides the icon row and labels by whether their values are empty, then fits the sizes from the
 * inner widgets outwards.
 */
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

namespace {

QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel *makeTextLabel(QWidget *parent, const char *name, const char *textAlign)
{
    auto *label = new QLabel(parent);
    const QString objectName = QString::fromLatin1(name);
    label->setObjectName(objectName);
    // The id selector limits the style to this label: the name "comboLbl" gives "#comboLbl{...}".
    // The object name and the selector therefore have to stay the same.
    label->setStyleSheet(QStringLiteral("#%1{color: #FFF;\ntext-align: %2;\nfont-size: "
                                        "13px;\nfont-style: normal;\nfont-weight: 400;\nline-"
                                        "height: 16px;}")
                             .arg(objectName, QString::fromLatin1(textAlign)));
    // Stands in until showContent() sets the real text or hides the label.
    label->setText(QStringLiteral("title"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

CommonButton *makeButton(QWidget *parent, const char *name, const QString &title)
{
    auto *button = new CommonButton(parent);
    // Named first: the button's style sheet selects by its name.
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(116, 34);
    button->setTitle(title);
    return button;
}

void fitText(QLabel *label, const QString &text)
{
    // The explicit show() undoes an earlier hide(), so a label emptied once can be filled again.
    if (!text.isEmpty()) {
        label->show();
        label->setText(text);
    } else {
        label->hide();
    }
}

} // namespace

void ConfigDialogForm::setupUi(QDialog *dialog, const char *dialogName)
{
    // The card has to be set up before the rest, because the content frame, button frame and
    // layouts used below belong to the base form.
    setupCard(dialog, alertLook(dialogName, QSize(414, 273), 8));

    // The combo row sits between the text and the buttons.
    comboFrame = makeFrame(contentFrame, "comboFrame");
    horizontalLayout_3 = new QHBoxLayout(comboFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(14);
    horizontalLayout_3->setContentsMargins(30, 14, 30, 14);
    comboLbl = makeTextLabel(comboFrame, "comboLbl", "right");
    horizontalLayout_3->addWidget(comboLbl);
    combobox = new CommonComboBox(comboFrame);
    combobox->setObjectName(QStringLiteral("combobox"));
    combobox->setFixedSize(224, 32);
    horizontalLayout_3->addWidget(combobox);
    // Inserting at the button frame's own index pushes the buttons down one place: with the
    // buttons at index 2, the combo row takes 2 and they move to 3.
    verticalLayout_5->insertWidget(verticalLayout_5->indexOf(buttonframe), comboFrame);

    cancelBtn = makeButton(
        buttonframe, "cancelBtn", QCoreApplication::translate("ConfigChoiceDialog", "取消"));
    horizontalLayout_2->addWidget(cancelBtn);
    // The expanding spacer takes the spare width, keeping cancel at the left edge and confirm at
    // the right. The order of the three additions sets this layout.
    horizontalLayout_2->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    confirmBtn = makeButton(
        buttonframe, "confirmBtn", QCoreApplication::translate("ConfigChoiceDialog", "确认"));
    horizontalLayout_2->addWidget(confirmBtn);

    // Looks up children by object name, so it runs after they are all created and named.
    QMetaObject::connectSlotsByName(dialog);
}

void ConfigDialogForm::setUpWindow(NavigatorDialog *dialog) const
{
    setUpFramelessWindow(dialog);
    dialog->setWindowTitle(QCoreApplication::translate("ConfigChoiceDialog", "提示"));
    titleLbl->setWordWrap(true);
}

void ConfigDialogForm::showContent(QDialog *dialog, const QString &icon, const QSize &iconSize,
    const QString &title, const QString &comboTitle) const
{
    if (!icon.isEmpty()) {
        iconFrame->show();
        iconView->setStyleSheet(
            QStringLiteral("#iconView{image: url(%1); width: %2px; height: %3px;}")
                .arg(icon)
                .arg(iconSize.width())
                .arg(iconSize.height()));
        iconView->setFixedSize(iconSize);
        // Leaves 14 px around the icon's height: a 46 px icon gives a 60 px row.
        iconFrame->setFixedHeight(static_cast<int>(static_cast<float>(iconSize.height()) + 14.0f));
    } else {
        iconFrame->hide();
    }
    fitText(titleLbl, title);
    fitText(comboLbl, comboTitle);

    // The labels and icon are fitted before the card, and the card before the dialog, so that each
    // outer size is worked out from contents already adjusted.
    iconView->adjustSize();
    titleLbl->adjustSize();
    comboLbl->adjustSize();
    adjustCardSize();
    dialog->adjustSize();
}
