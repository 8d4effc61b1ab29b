/*
 * Builds the loading dialog by hand and starts its animation. The constructor first lets the form
 * create the nested frames, the logo and the animation view, then sets the window flags and
 * attributes, and last fills and starts the view, which must exist by then. The dialog and the
 * outer frame stay invisible; the inner frame paints the rounded box. Qt parenting owns the
 * widgets, while the form holding pointers to them is owned by the dialog.
 */
#include "Base/UIKit/Loading/AfterLoginDialog.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"

namespace {

// Constructing the layout with a parent installs it as that widget's layout, so call this once per
// widget. Empty margins mean zero and replace the style's defaults.
template <typename Layout>
Layout *makeLayout(QWidget *parent, const char *name, int spacing, QMargins margins)
{
    auto *layout = new Layout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// The object name is functional: the style sheets below select frames by it, as in #frame, so a
// renamed frame loses its look.
QFrame *makeFrame(QWidget *parent, const char *name, QFrame::Shape shape)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

// The pointers stay null until setupUi has run, so nothing may go through the form before that
// call.
struct AfterLoginDialogForm
{
    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("AfterLoginDialog"));
        dialog->setFixedSize(440, 600);
        dialog->setStyleSheet(QStringLiteral(
            "#AfterLoginDialog { background: transparent; } QFrame { border: none; }"));
        verticalLayout_2 = makeLayout<QVBoxLayout>(dialog, "verticalLayout_2", 0, {});

        fakeFrame = makeFrame(dialog, "fakeFrame", QFrame::StyledPanel);
        verticalLayout_3 = makeLayout<QVBoxLayout>(fakeFrame, "verticalLayout_3", 0, {});

        frame = makeFrame(fakeFrame, "frame", QFrame::StyledPanel);
        frame->setFixedSize(440, 600);
        frame->setAutoFillBackground(false);
        // This id selector is more specific than the dialog-wide QFrame rule that removes borders,
        // so only this frame gets its outline back.
        frame->setStyleSheet(
            QStringLiteral("#frame { border-radius: 10px; border: 1px solid #343740;"
                           " background-color: #202226; }"));
        verticalLayout = makeLayout<QVBoxLayout>(frame, "verticalLayout", 0, {});

        iconFrame = makeFrame(frame, "iconFrame", QFrame::NoFrame);
        iconFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        iconFrame->setLineWidth(0);
        horizontalLayout_2
            = makeLayout<QHBoxLayout>(iconFrame, "horizontalLayout_2", 0, {0, 66, 0, 34});
        label = new QLabel(iconFrame);
        label->setObjectName(QStringLiteral("label"));
        label->setFixedSize(200, 200);
        label->setMargin(0);
        label->setStyleSheet(
            QStringLiteral("#label { border-image: url(:/res/Feature/Launch/main_logo.png); }"));
        // The label is 200 wide in a 440-pixel box, so the two equal spacers get about 120 each
        // and keep the logo centred.
        horizontalLayout_2->addItem(
            new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(label);
        horizontalLayout_2->addItem(
            new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(iconFrame);

        loadingFrame = makeFrame(frame, "loadingFrame", QFrame::NoFrame);
        loadingFrame->setFixedHeight(50);
        loadingFrame->setStyleSheet(QString());
        // The style's default spacing and margins.
        horizontalLayout = new QHBoxLayout(loadingFrame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        loadingView = new FrameAnimateWidget(loadingFrame);
        loadingView->setObjectName(QStringLiteral("loadingView"));
        loadingView->setFixedSize(86, 14);
        loadingView->setStyleSheet(QStringLiteral(
            "#loadingView { border-image: url(://res/Feature/AfterLogin/Loading/frame01.png); }"));
        // Both spacers ask for more than the row can give beside the 86-pixel view. Expanding
        // items may shrink, and equal ones shrink alike, so the view stays centred.
        horizontalLayout->addItem(
            new QSpacerItem(199, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout->addWidget(loadingView);
        horizontalLayout->addItem(
            new QSpacerItem(199, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(loadingFrame);

        // Takes the height left over, keeping both rows at the top: 66 + 200 + 34 = 300 for the
        // logo row plus 50 for the loading row leaves about 250 of 600.
        verticalLayout->addItem(
            new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        verticalLayout_3->addWidget(frame);
        verticalLayout_2->addWidget(fakeFrame);
    }

    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *iconFrame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *label = nullptr;
    QFrame *loadingFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    FrameAnimateWidget *loadingView = nullptr;
};

AfterLoginDialog::AfterLoginDialog(QWidget *parent)
    : DraggableSplashDialog(parent)
    , m_ui(new AfterLoginDialogForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Lets the desktop show through outside the rounded corners; without it the window's corners
    // would be opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the object, so it must be created with new and not touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(1.0);
    // The frame takes ownership of the effect, which covers the frame with all its children. At
    // 1.0 the content is drawn fully opaque.
    m_ui->frame->setGraphicsEffect(m_opacityEffect);
    setFrameAnimateView();
}

AfterLoginDialog::~AfterLoginDialog()
{
    // Frees only the struct of pointers; the QWidget destructor, which runs later, deletes the
    // child widgets.
    delete m_ui;
}

void AfterLoginDialog::setFrameAnimateView()
{
    // The zero in the pattern is literal, so 1 to 4 give frame01 to frame04, but a 10 would give
    // frame010.
    QStringList frames;
    for (int i = 1; i <= 4; ++i)
        frames << QStringLiteral("://res/Feature/AfterLogin/Loading/frame0%1.png").arg(i);
    m_ui->loadingView->setFrameSequence(frames);
    m_ui->loadingView->setNoOfFramesPerSecond(kFramesPerSecond);
    m_ui->loadingView->startAnimating();
}
