/*
 * Builds, sizes, decorates and positions the card used by both task alerts. An alert calls setupUi
 * once, then decorate, which needs the frame; after each text change it calls adjustSizes, and on
 * its own events place. The kind picks the object names, the translation context, the button's
 * style and the card's alignment. The style sheets select by object name, so names and selectors
 * must change together.
 */
#include "Feature/AiPluginTask/UI/Alert/internal/TaskAlertForm.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// %1 takes the kind's prefix, giving "#aptawFrame" for example. Selecting by id keeps the border
// and background off the label inside, which is a QFrame too.
const char kFrameStyle[] = "#%1Frame{\n"
                           "background-color: rgb(32, 34, 38);\n"
                           "border-radius: 5px;\n"
                           "border: 1px solid #343740;\n"
                           "}";

const char kTitleStyle[] = "#%1TitleLbl{\n"
                           "font-style: normal;\n"
                           "font-weight: 400;\n"
                           "font-size: 13px;\n"
                           "line-height: 16px;\n"
                           "color: #FFFFFF;\n"
                           "}";

// The button's style: the same declarations for both states, the accent colour dimmed while
// pressed. spacing and pressedSpacing are the lines before them (the synthesis alert's are
// commented out).
QString buttonStyle(const QString &name, const char *spacing, const char *pressedSpacing)
{
    // Joins one rule: the selector, the caller's leading lines, the shared declarations and last
    // the colour.
    const auto block = [](const QString &selector, const char *lines, const char *colour) {
        return selector + QStringLiteral("{\n") + QString::fromLatin1(lines)
            + QStringLiteral("font-style: normal;\nbackground:transparent;\nborder:none;\n"
                             "font-weight: 400;\nfont-size: 13px;\nline-height: 16px;\ncolor: ")
            + QString::fromLatin1(colour) + QStringLiteral(";\n}");
    };
    // For the button "aptawClickBtn" the result holds two rules, "#aptawClickBtn{...}" and
    // "#aptawClickBtn:pressed{...}".
    const QString id = QLatin1Char('#') + name;
    return block(id, spacing, "#9087F6") + QStringLiteral("\n\n")
        + block(id + QStringLiteral(":pressed"), pressedSpacing, "rgba(144, 135, 246, 0.5)");
}

const char kTaskButtonSpacing[] = "padding: 0px 0px 0px 0px;\nmargin: 0px 0px 0px 0px;\n";
const char kSynthesisButtonSpacing[] = "/*padding: 0px 0px 4px 0px;\nmargin: 0px 0px 0px 0px;*/\n";
const char kSynthesisPressedButtonSpacing[]
    = "/*\npadding: 0px 0px 4px 0px;\nmargin: 0px 0px 0px 0px;*/\n";

} // namespace

void TaskAlertForm::setupUi(QWidget *alert, Kind kind)
{
    const bool task = kind == Kind::Task;
    const QString prefix = task ? QStringLiteral("aptaw") : QStringLiteral("astaw");
    const char *context = task ? "AiPluginTaskAlertWidget" : "AiSynthesisTaskAlertWidget";
    // A name the alert already has is kept.
    if (alert->objectName().isEmpty())
        alert->setObjectName(QString::fromLatin1(context));
    // A starting size only; adjustSizes later replaces it with one that fits the texts.
    alert->resize(206, 78);

    horizontalLayout = new QHBoxLayout(alert);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(18, 18, 18, 18);

    frame = new QFrame(alert);
    frame->setObjectName(prefix + QStringLiteral("Frame"));
    frame->setStyleSheet(QString::fromLatin1(kFrameStyle).arg(prefix));
    horizontalLayout_2 = new QHBoxLayout(frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setContentsMargins(10, 10, 10, 10);

    titleLbl = new QLabel(frame);
    titleLbl->setObjectName(prefix + QStringLiteral("TitleLbl"));
    titleLbl->setStyleSheet(QString::fromLatin1(kTitleStyle).arg(prefix));
    horizontalLayout_2->addWidget(titleLbl, 0, Qt::AlignVCenter);

    clickBtn = new QPushButton(frame);
    clickBtn->setObjectName(prefix + QStringLiteral("ClickBtn"));
    if (task) {
        // Equal minimum and maximum fix the height at 16 pixels, whatever the style's size hint
        // says.
        clickBtn->setMinimumHeight(16);
        clickBtn->setMaximumHeight(16);
        clickBtn->setStyleSheet(
            buttonStyle(clickBtn->objectName(), kTaskButtonSpacing, kTaskButtonSpacing));
    } else {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A newly built policy has this flag off, so it is carried over from the button's current
        // policy before that is replaced.
        policy.setHeightForWidth(clickBtn->sizePolicy().hasHeightForWidth());
        clickBtn->setSizePolicy(policy);
        QFont font = clickBtn->font();
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        font.setKerning(true);
        clickBtn->setFont(font);
        clickBtn->setIconSize(QSize(0, 0));
        clickBtn->setStyleSheet(buttonStyle(
            clickBtn->objectName(), kSynthesisButtonSpacing, kSynthesisPressedButtonSpacing));
    }
    // This struct has no tr() of its own, so the alert's class name is passed as the context. The
    // text stands until makeDisplayContent sets another.
    clickBtn->setText(QCoreApplication::translate(context, "查看"));
    horizontalLayout_2->addWidget(clickBtn, 0, Qt::AlignRight | Qt::AlignVCenter);

    // Without a horizontal flag the task card fills the width of its cell; the synthesis card
    // keeps its hinted width and sits at the right.
    horizontalLayout->addWidget(
        frame, 0, task ? Qt::AlignVCenter : (Qt::AlignRight | Qt::AlignVCenter));
}

void TaskAlertForm::adjustSizes(QWidget *alert)
{
    // Runs from the inside out, because each outer hint is built from the inner ones. Leaving the
    // border aside, a 120-pixel label and a 26-pixel button give a card of 10+120+10+26+10 = 176
    // and an alert of 18+176+18 = 212.
    titleLbl->adjustSize();
    clickBtn->adjustSize();
    titleLbl->adjustSize();
    frame->adjustSize();
    alert->adjustSize();
}

namespace taskalert {

void decorate(QWidget *alert, TaskAlertForm &form)
{
    // Lets the window beneath show through the surround and the card's rounded corners.
    alert->setAttribute(Qt::WA_TranslucentBackground);
    alert->setAttribute(Qt::WA_StyledBackground);
    alert->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The hint alone keeps the alert a child widget of whatever parent it gets.
    alert->setWindowFlags(Qt::FramelessWindowHint);
    alert->installEventFilter(alert);

    auto *shadow = new QGraphicsDropShadowEffect(form.frame);
    // With the blur radius of 14 set below, the shadow reaches 14+4 = 18 pixels under the card,
    // exactly the bottom margin of the surround. A larger offset or radius needs larger margins,
    // or the shadow is cut off.
    shadow->setOffset(0, 4);
    QColor colour(Qt::black);
    colour.setAlphaF(0.25f);
    shadow->setColor(colour);
    shadow->setBlurRadius(14);
    // The frame takes ownership of the effect.
    form.frame->setGraphicsEffect(shadow);
}

void place(QWidget *alert, int topMargin)
{
    const QWidget *parent = alert->parentWidget();
    if (!parent)
        return;
    // A parent 1001 wide and an alert 206 wide give 397.5, hence 397. Nothing is clamped: in a
    // parent 200 wide the result is -3 and the alert overhangs on both sides.
    const int x = int((parent->width() - alert->width()) * 0.5);
    alert->move(x, topMargin);
}

} // namespace taskalert
