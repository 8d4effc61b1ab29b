#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogForm.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"

namespace {

QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QVBoxLayout *makeTightColumn(QWidget *parent, const char *name)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel *makeTextLabel(QWidget *parent, const char *name, const char *textAlign)
{
    auto *label = new QLabel(parent);
    const QString objectName = QString::fromLatin1(name);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("#%1{color: #FFF;\ntext-align: %2;\nfont-size: "
                                        "13px;\nfont-style: normal;\nfont-weight: 400;\nline-"
                                        "height: 16px;}")
                             .arg(objectName, QString::fromLatin1(textAlign)));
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
    const QString name = QString::fromLatin1(dialogName);
    dialog->setObjectName(name);
    dialog->resize(414, 273);
    dialog->setStyleSheet(
        QStringLiteral("#%1 {\nbackground: transparent;\n}\n\n.QFrame {\nborder: none;\n}")
            .arg(name));

    verticalLayout_5 = new QVBoxLayout(dialog);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));

    fakeFrame = makeFrame(dialog, "fakeFrame");
    verticalLayout = makeTightColumn(fakeFrame, "verticalLayout");

    frame = makeFrame(fakeFrame, "frame");
    frame->setFixedWidth(388);
    frame->setStyleSheet(QStringLiteral(
        "#frame{border-radius: 10px;\nborder: 1px solid #343740;\nbackground: #343740;}"));
    verticalLayout_2 = makeTightColumn(frame, "verticalLayout_2");

    topbar = new MovableWidgetHelper(frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setFixedHeight(32);
    topbar->setStyleSheet(QStringLiteral("#topbar{\nborder-top-left-radius:10px;\nborder-top-right-"
                                         "radius:10px;\nbackground: #343740;\n}"));
    verticalLayout_2->addWidget(topbar);

    contentFrame = makeFrame(frame, "contentFrame");
    contentFrame->setStyleSheet(QStringLiteral(
        "#contentFrame{\nborder-bottom-left-radius: 10px;\nborder-bottom-right-radius: "
        "10px;\nborder: 1px solid #343740;\nbackground: #292C32;\n}"));
    verticalLayout_4 = makeTightColumn(contentFrame, "verticalLayout_4");
    verticalLayout_4->setContentsMargins(1, 0, 1, 1);

    iconFrame = makeFrame(contentFrame, "iconFrame");
    horizontalLayout = new QHBoxLayout(iconFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // -1 keeps the style's own margin.
    horizontalLayout->setContentsMargins(-1, 14, -1, 0);
    horizontalLayout->addItem(
        new QSpacerItem(147, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    iconView = new QLabel(iconFrame);
    iconView->setObjectName(QStringLiteral("iconView"));
    iconView->setFixedSize(44, 44);
    iconView->setStyleSheet(QStringLiteral(
        "#iconView{\nborder-image: url(://res/Base/UIkit/Common/Dialog/dialog_warning.svg);\n}"));
    horizontalLayout->addWidget(iconView);
    horizontalLayout->addItem(
        new QSpacerItem(147, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_4->addWidget(iconFrame);

    textFrame = makeFrame(contentFrame, "textFrame");
    verticalLayout_3 = new QVBoxLayout(textFrame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(8);
    verticalLayout_3->setContentsMargins(-1, 14, -1, 14);
    titleLbl = makeTextLabel(textFrame, "titleLbl", "center");
    verticalLayout_3->addWidget(titleLbl);
    verticalLayout_4->addWidget(textFrame);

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
    verticalLayout_4->addWidget(comboFrame);

    buttonframe = makeFrame(contentFrame, "buttonframe");
    buttonframe->setFixedHeight(50);
    horizontalLayout_2 = new QHBoxLayout(buttonframe);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(8);
    horizontalLayout_2->setContentsMargins(8, 8, 8, 8);
    cancelBtn = makeButton(buttonframe, "cancelBtn", QStringLiteral("取消"));
    horizontalLayout_2->addWidget(cancelBtn);
    horizontalLayout_2->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    confirmBtn = makeButton(buttonframe, "confirmBtn", QStringLiteral("确认"));
    horizontalLayout_2->addWidget(confirmBtn);
    verticalLayout_4->addWidget(buttonframe);

    verticalLayout_2->addWidget(contentFrame);
    verticalLayout->addWidget(frame);
    verticalLayout_5->addWidget(fakeFrame);

    QMetaObject::connectSlotsByName(dialog);
}

void ConfigDialogForm::setUpWindow(NavigatorDialog *dialog) const
{
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QStringLiteral("提示"));
    if (AppInfo *info = AppInfo::instance())
        dialog->setWindowIcon(QIcon(info->appIcon()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    titleLbl->setWordWrap(true);

    QObject::connect(dialog->dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged,
        dialog, [dialog]() {
            dialog->setCursor(
                CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, dialog));
        });

    topbar->connectMoveSignalWith(dialog);
    MovableWidgetHelper::fakeNativeFrame(dialog, fakeFrame);
    dialog->setRouterToastEnabled(false);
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
        iconFrame->setFixedHeight(static_cast<int>(static_cast<float>(iconSize.height()) + 14.0f));
    } else {
        iconFrame->hide();
    }
    fitText(titleLbl, title);
    fitText(comboLbl, comboTitle);

    iconView->adjustSize();
    titleLbl->adjustSize();
    comboLbl->adjustSize();
    textFrame->adjustSize();
    contentFrame->adjustSize();
    fakeFrame->adjustSize();
    frame->adjustSize();
    dialog->adjustSize();
}
