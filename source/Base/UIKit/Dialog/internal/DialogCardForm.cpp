/*
 * Builds the nested widgets of a dialog card: the dialog holds fakeFrame, which holds frame, which
 * stacks a top bar over a content frame with rows for icon, text and buttons. What differs between
 * dialogs comes in through a Look; setupAlertCard fills one with alertLook, runs setupCard and
 * adds a message label. setupCard stores the pointers that the other methods use, so it must run
 * before them. The widgets belong to their Qt parents, and this struct only points at them.
 */
#include "Base/UIKit/Dialog/internal/DialogCardForm.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"

namespace {

// The object name matters beyond debugging: the style sheets below select these frames by it.
QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Left unset, spacing and margins would come from the style and open gaps between the parts of the
// card.
QVBoxLayout *makeTightColumn(QWidget *parent, const char *name)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Expands sideways only. One on each side of the icon shares the free width equally, and the
// layout each is added to owns it, so every use needs a new one.
QSpacerItem *makeCentringSpacer()
{
    return new QSpacerItem(147, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// The Look keeps the name as a bare pointer, so the string must live until setupCard has run.
DialogCardForm::Look DialogCardForm::alertLook(
    const char *dialogName, QSize dialogSize, int buttonRowSpacing)
{
    Look look;
    look.dialogName = dialogName;
    look.dialogSize = dialogSize;
    look.dialogLayoutName = "verticalLayout_4";
    look.fakeFrameLayoutName = "verticalLayout";
    look.fakeFrameStyleSheet = nullptr;
    look.styledFrame = true;
    // Equals the maximum width set in setupCard, which fixes the card at 388 wide.
    look.frameMinimumWidth = 388;
    // A spacing of -1 makes the layout use the style's own spacing.
    look.iconRowSpacing = -1;
    look.buttonRowSpacing = buttonRowSpacing;
    // A function and not a ready widget, because the icon's parent does not exist until setupCard
    // has built the row.
    look.newIconView = [](QWidget *parent) { return new QLabel(parent); };
    look.iconViewStyleSheet = "#iconView{\nborder-image: "
                              "url(://res/Base/UIkit/Common/Dialog/dialog_warning.svg);\n}";
    return look;
}

QLabel *DialogCardForm::setupAlertCard(
    QDialog *dialog, const char *dialogName, QSize dialogSize, int buttonRowSpacing)
{
    setupCard(dialog, alertLook(dialogName, dialogSize, buttonRowSpacing));
    titleLbl->setWordWrap(true);
    // Lands under the title, since setupCard has already put that label into the same column.
    QLabel *message = addTextLabel("messageLbl", "message");
    message->setWordWrap(true);
    return message;
}

void DialogCardForm::setupCard(QDialog *dialog, const Look &look)
{
    const QString dialogName = QString::fromLatin1(look.dialogName);
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(dialogName);
    dialog->resize(look.dialogSize);
    // The leading dot limits the second rule to plain QFrame objects. Subclasses such as QLabel
    // are not matched and keep their own look.
    dialog->setStyleSheet(QStringLiteral("#%1 {\nbackground: transparent;\n}\n\n.QFrame {\nborder: "
                                         "none;\n}")
                              .arg(dialogName));

    // Unlike the tight columns further in, this layout keeps the style's margins, which leaves a
    // transparent band around fakeFrame.
    dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setObjectName(QString::fromLatin1(look.dialogLayoutName));

    fakeFrame = makeFrame(dialog, "fakeFrame");
    if (look.fakeFrameStyleSheet)
        fakeFrame->setStyleSheet(QString::fromLatin1(look.fakeFrameStyleSheet));
    fakeFrameLayout = makeTightColumn(fakeFrame, look.fakeFrameLayoutName);

    // Both kinds are named "frame", so the #frame rule below selects either one.
    if (look.styledFrame) {
        frame = makeFrame(fakeFrame, "frame");
    } else {
        frame = new QWidget(fakeFrame);
        frame->setObjectName(QStringLiteral("frame"));
    }
    // A minimum above the maximum wins.
    frame->setMinimumSize(look.frameMinimumWidth, 0);
    // 16777215 is Qt's largest widget size, in effect no limit on the height.
    frame->setMaximumSize(388, 16777215);
    frame->setStyleSheet(QStringLiteral(
        "#frame{border-radius: 10px;\nborder: 1px solid #343740;\nbackground: #343740;}"));
    verticalLayout_2 = makeTightColumn(frame, "verticalLayout_2");

    topbar = new MovableWidgetHelper(frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    // Equal minimum and maximum pin the height at 32, while the width follows the card.
    topbar->setMinimumSize(0, 32);
    topbar->setMaximumSize(16777215, 32);
    topbar->setStyleSheet(QStringLiteral("#topbar{\nborder-top-left-radius:10px;\nborder-top-right-"
                                         "radius:10px;\nbackground: #343740;\n}"));
    verticalLayout_2->addWidget(topbar);

    contentFrame = makeFrame(frame, "contentFrame");
    // A parent's rounded border does not clip its children. The top bar therefore rounds the upper
    // corners and this frame the lower ones, with the same 10px radius as the frame around them;
    // otherwise their square corners would paint over it.
    contentFrame->setStyleSheet(QStringLiteral(
        "#contentFrame{\nborder-bottom-left-radius: 10px;\nborder-bottom-right-radius: "
        "10px;\nborder: 1px solid #343740;\nbackground: #292C32;\n}"));
    verticalLayout_5 = makeTightColumn(contentFrame, "verticalLayout_5");
    // Replaces the zero margins just set: one pixel at the sides and bottom keeps the rows from
    // covering this frame's 1px border.
    verticalLayout_5->setContentsMargins(1, 0, 1, 1);

    iconFrame = makeFrame(contentFrame, "iconFrame");
    horizontalLayout = new QHBoxLayout(iconFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(look.iconRowSpacing);
    // -1: the style's own margin.
    horizontalLayout->setContentsMargins(-1, 14, -1, 0);
    horizontalLayout->addItem(makeCentringSpacer());
    iconView = look.newIconView(iconFrame);
    iconView->setObjectName(QStringLiteral("iconView"));
    // A starting size, which CommonAlertDialog replaces with its icon size when it has an icon.
    iconView->setFixedSize(44, 44);
    iconView->setStyleSheet(QString::fromLatin1(look.iconViewStyleSheet));
    iconView->setText(QString());
    horizontalLayout->addWidget(iconView);
    horizontalLayout->addItem(makeCentringSpacer());
    verticalLayout_5->addWidget(iconFrame);

    textFrame = makeFrame(contentFrame, "textFrame");
    verticalLayout_3 = new QVBoxLayout(textFrame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(8);
    verticalLayout_3->setContentsMargins(-1, 14, -1, 14);
    // addTextLabel uses textFrame and verticalLayout_3, so both have to be in place before this
    // call.
    titleLbl = addTextLabel("titleLbl", "title");
    verticalLayout_5->addWidget(textFrame);

    buttonframe = makeFrame(contentFrame, "buttonframe");
    // Fixed at 50 high; less the 8 pixel margins above and below, 34 remain, the height
    // CommonAlertDialog hints for its buttons.
    buttonframe->setMinimumSize(0, 50);
    buttonframe->setMaximumSize(16777215, 50);
    horizontalLayout_2 = new QHBoxLayout(buttonframe);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(look.buttonRowSpacing);
    horizontalLayout_2->setContentsMargins(8, 8, 8, 8);
    verticalLayout_5->addWidget(buttonframe);

    verticalLayout_2->addWidget(contentFrame);
    fakeFrameLayout->addWidget(frame);
    dialogLayout->addWidget(fakeFrame);
}

// The name serves as object name and as style selector, so the rule reaches this label alone.
// Labels stack in the order of the calls, and the placeholder stays until the dialog sets or hides
// it.
QLabel *DialogCardForm::addTextLabel(const char *name, const char *placeholder)
{
    auto *label = new QLabel(textFrame);
    const QString objectName = QString::fromLatin1(name);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("#%1{color: #FFF;\ntext-align: center;\nfont-size: "
                                        "13px;\nfont-style: normal;\nfont-weight: 400;\nline-"
                                        "height: 16px;}")
                             .arg(objectName));
    label->setText(QString::fromLatin1(placeholder));
    label->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(label);
    return label;
}

// Needs the card built and belongs before the first show: changing window flags hides a visible
// window, and translucency has to be set before the native window is created.
void DialogCardForm::setUpFramelessWindow(NavigatorDialog *dialog) const
{
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Without an AppInfo instance the dialog keeps the icon it would have had anyway.
    if (AppInfo *info = AppInfo::instance())
        dialog->setWindowIcon(QIcon(info->appIcon()));
    // Closing deletes the dialog, so it must be created with new and not on the stack.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Lets what lies behind show through outside the card's rounded corners.
    dialog->setAttribute(Qt::WA_TranslucentBackground);

    // A cursor pixmap is drawn for one ratio, so a new one is fetched when the ratio changes. With
    // the dialog as context object, the connection ends before the captured pointer can dangle.
    QObject::connect(dialog->dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged,
        dialog, [dialog]() {
            dialog->setCursor(
                CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, dialog));
        });

    topbar->connectMoveSignalWith(dialog);
    MovableWidgetHelper::fakeNativeFrame(dialog, fakeFrame);
    dialog->setRouterToastEnabled(false);
}

// Call it once the labels hold their final texts. The text frame goes first because the frames
// around it take their size from their contents; the dialog itself is left to the caller, which
// resizes it afterwards.
void DialogCardForm::adjustCardSize() const
{
    textFrame->adjustSize();
    contentFrame->adjustSize();
    fakeFrame->adjustSize();
    frame->adjustSize();
}
