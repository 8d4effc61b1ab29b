/*
 * Builds the launch splash and keeps its text panel sized to the text. The form creates a logo
 * area above a panel of three wrapping labels, and the constructor fills in the name, version and
 * legal note. Each later progress message goes into the last label and is followed by a new sizing
 * pass. The window itself keeps its fixed size, so a taller panel takes its space from the gap
 * below the logo.
 */
#include "Base/UIKit/Loading/LaunchDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Component/AppInfo/AppInfo.h"

namespace {

// The name is what the id selectors in the style sheets match, so it must stay in step with them.
QFrame *makePanel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

template <typename Layout>
Layout *makeLayout(QWidget *parent, const char *name, int spacing, QMargins margins)
{
    auto *layout = new Layout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// Word wrap makes the label's height depend on its width: a long text adds lines instead of
// widening the panel, which is why sizes are recomputed after a text change.
QLabel *makeTextLabel(QWidget *parent, const char *name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// Holds pointers to widgets and layouts that belong to the dialog's object tree. They are null
// until setupUi has run.
struct LaunchDialogForm
{
    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("LaunchDialog"));
        dialog->setFixedSize(440, 600);
        dialog->setWindowTitle(QCoreApplication::translate("LaunchDialog", "Form"));
        // Applies to every QFrame below the dialog, labels included, since QLabel derives from
        // QFrame. It removes the outlines that the StyledPanel shape would otherwise draw.
        dialog->setStyleSheet(QStringLiteral("QFrame { border: none; }"));
        verticalLayout = makeLayout<QVBoxLayout>(dialog, "verticalLayout", 0, {});

        fakeFrame = makePanel(dialog, "fakeFrame");
        verticalLayout_4 = makeLayout<QVBoxLayout>(fakeFrame, "verticalLayout_4", 0, {});

        frame = makePanel(fakeFrame, "frame");
        frame->setFixedSize(440, 600);
        frame->setStyleSheet(
            QStringLiteral("#frame { border-radius: 8px; background-color: rgb(32, 34, 38); }"));
        verticalLayout_3 = makeLayout<QVBoxLayout>(frame, "verticalLayout_3", 0, {0, 100, 0, 0});

        imageFrame = makePanel(frame, "imageFrame");
        horizontalLayout_2 = makeLayout<QHBoxLayout>(imageFrame, "horizontalLayout_2", 0, {});
        label = new QLabel(imageFrame);
        label->setObjectName(QStringLiteral("label"));
        label->setFixedSize(200, 200);
        label->setStyleSheet(
            QStringLiteral("#label { border-image: url(:/res/Feature/Launch/main_logo.png); }"));
        horizontalLayout_2->addItem(
            new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(label);
        horizontalLayout_2->addItem(
            new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addWidget(imageFrame);

        // The only expanding item in this column, so it takes the spare height and pushes the text
        // panel to the bottom edge. When the text gains a line, this gap shrinks and the logo
        // stays where it is.
        verticalLayout_3->addItem(
            new QSpacerItem(20, 81, QSizePolicy::Minimum, QSizePolicy::Expanding));

        textFrame = makePanel(frame, "textFrame");
        // Fixes the width at which the labels wrap: 440 less the 20-pixel margins on both sides
        // leaves about 400 for text.
        textFrame->setFixedWidth(440);
        textFrame->setMinimumHeight(0);
        // The lower radii repeat the 8 pixels of the surrounding frame. A child is not clipped to
        // its parent's rounded shape, so square corners here would paint over the frame's.
        textFrame->setStyleSheet(
            QStringLiteral("#textFrame { border-top: 1px solid #343740; background-color: #292C32;"
                           " border-bottom-left-radius: 8px; border-bottom-right-radius: 8px; }"));
        verticalLayout_2
            = makeLayout<QVBoxLayout>(textFrame, "verticalLayout_2", 14, {20, 20, 20, 20});
        nameLabel = makeTextLabel(textFrame, "nameLabel",
            QStringLiteral("#nameLabel { font-weight: 700; font-size: 15px; line-height: 22px;"
                           " color: #FFFFFF; }"));
        descriptionLabel = makeTextLabel(textFrame, "descriptionLabel",
            QStringLiteral("#descriptionLabel { font-size: 13px; font-style: normal;"
                           " font-weight: 400; color: rgba(255, 255, 255, 0.3); }"));
        progressLabel = makeTextLabel(textFrame, "progressLabel",
            QStringLiteral("#progressLabel { font-weight: 400; font-size: 13px; line-height: 19px;"
                           " color: rgba(255, 255, 255, 0.3); }"));
        verticalLayout_2->addWidget(nameLabel);
        verticalLayout_2->addWidget(descriptionLabel);
        verticalLayout_2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
        verticalLayout_2->addWidget(progressLabel);
        verticalLayout_3->addWidget(textFrame);

        verticalLayout_4->addWidget(frame);
        verticalLayout->addWidget(fakeFrame);
    }

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *fakeFrame = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QFrame *imageFrame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *label = nullptr;
    QFrame *textFrame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLabel *progressLabel = nullptr;
};

LaunchDialog::LaunchDialog(QWidget *parent)
    : DraggableSplashDialog(parent)
    , m_ui(new LaunchDialogForm)
{
    // Must come first, as the lines below reach the widgets through the form.
    m_ui->setupUi(this);
    // Exactly frameless: that also drops the dialog window type.
    setWindowFlags(Qt::FramelessWindowHint);
    // The frame's rounded corners need a see-through window behind them.
    setAttribute(Qt::WA_TranslucentBackground);
    MovableWidgetHelper::fakeNativeFrame(this, m_ui->fakeFrame);
    m_ui->nameLabel->setText(QStringLiteral("QOV Studio (%1)").arg(AppInfo::instance()->version()));
    m_ui->descriptionLabel->setText(tr("版权所有 © QOV Studio。保留所有权利。"));
    // No task has reported yet, so the first sizing pass measures an empty progress line.
    m_ui->progressLabel->clear();
    adjustContentDisplay();
    adjustContentDisplay();
    // Lets the splash take keyboard focus by Tab as well as by a click.
    setFocusPolicy(Qt::StrongFocus);
}

LaunchDialog::~LaunchDialog()
{
    // The labels and frames are children of the dialog and are deleted by Qt, not through the
    // form.
    delete m_ui;
}

void LaunchDialog::setTaskProgressMessage(const QString &message)
{
    // The text has to be in place before the sizing pass, which measures the labels as they are.
    m_ui->progressLabel->setText(message);
    adjustContentDisplay();
}

// Works from the inside out: the labels first, then the panel whose size hint is built from them,
// then the logo area. Calling updateGeometry tells the enclosing layout that a hint may have
// changed. The dialog's own adjustSize calls cannot alter its size, because setFixedSize pins both
// minimum and maximum to 440 by 600.
void LaunchDialog::adjustContentDisplay()
{
    adjustSize();
    // The casts give the braced list a single element type; with QLabel and QFrame pointers mixed,
    // the loop would not compile.
    for (QWidget *widget :
        {static_cast<QWidget *>(m_ui->nameLabel), static_cast<QWidget *>(m_ui->descriptionLabel),
            static_cast<QWidget *>(m_ui->progressLabel), static_cast<QWidget *>(m_ui->textFrame),
            static_cast<QWidget *>(m_ui->imageFrame)}) {
        widget->adjustSize();
        widget->updateGeometry();
    }
    adjustSize();
    updateGeometry();
}

void LaunchDialog::adjustTextFrameSize()
{
    // Runs the whole pass, since the panel's height follows from its labels.
    adjustContentDisplay();
}
