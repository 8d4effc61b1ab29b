/*
 * Builds the offer dialog in code and keeps its height matched to its texts. The constructor lays
 * out the widgets first, because the window set-up and the connections use them; the caller then
 * fills in picture and texts through the setters. Title and description setters end in
 * fixSizeToContents, while the picture goes through updateImageLabel, which runs again when the
 * pixel ratio changes. The two buttons just accept or reject, so the meaning of either answer lies
 * with whoever listens. The object deletes itself on close, so a pointer kept outside should be
 * one that notices, such as a QPointer.
 */
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace {

// Tied to the picture and its margins: 388 less 14 on either side leaves 360, the picture's width.
// Change one and the others must follow.
constexpr int kWidth = 388;
// Holds until the first fixSizeToContents, which replaces it with the height the layout asks for.
constexpr int kInitialHeight = 414;
// Logical pixels: at a pixel ratio of 2 the pixmap behind this area measures 720 x 400.
constexpr QSize kImageSize {360, 200};

// Equal minimum and maximum pin the height to 34, while 116 is just a lower bound for the width,
// so a longer translated caption can widen the button. The caption comes later, through the
// dialog's button text setters.
CommonButton *makeButton(const char *name, CommonButton::Style style, QWidget *parent)
{
    auto *button = new CommonButton(parent);
    // The kit's style sheet selects by name: name first.
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setMinimumSize(116, 34);
    button->setMaximumHeight(34);
    button->setStyle(style);
    return button;
}

} // namespace

GuideEntranceHintDialog::GuideEntranceHintDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Must stay first: m_baseFrame and both button pointers are null until this has run, and the
    // lines below use them.
    setUpUi();
    // Bound already by setWindowFlags below, before any text: showEvent fixes it again.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::windowBinded, this,
        &GuideEntranceHintDialog::fixSizeToContents);
    // Without a translucent window the square corners behind the frame's rounded ones would be
    // painted.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Adds to the flags already present, so the window keeps its type. With the native frame gone,
    // dragging falls to the top strip made in setUpUi.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setModal(false);
    MovableWidgetHelper::fakeNativeFrame(this, m_baseFrame);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        &GuideEntranceHintDialog::updateImageLabel);
}

GuideEntranceHintDialog::~GuideEntranceHintDialog() = default;

// Nests base frame, top strip, content and button row. Captions stay empty here, so the size
// worked out before the setters run is provisional.
void GuideEntranceHintDialog::setUpUi()
{
    setObjectName(QStringLiteral("GuideEntranceHintDialog"));
    resize(kWidth, kInitialHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(kWidth);
    setWindowTitle(QStringLiteral("Dialog"));

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);

    m_baseFrame = new QFrame(this);
    m_baseFrame->setObjectName(QStringLiteral("baseFrame"));
    // The selector matches the object name set just above, so name and sheet must change together.
    // It also keeps the background from spreading to the child widgets.
    m_baseFrame->setStyleSheet(
        QStringLiteral("#baseFrame {\n\tborder-radius:8px;\n\tbackground-color: #292C32;\n}"));
    dialogLayout->addWidget(m_baseFrame);
    auto *baseLayout = new QVBoxLayout(m_baseFrame);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    baseLayout->setSpacing(14);

    // The local pointer keeps the helper's own type, which connectMoveSignalWith needs; the member
    // is a plain QWidget.
    auto *topWidget = new MovableWidgetHelper(m_baseFrame);
    m_topWidget = topWidget;
    m_topWidget->setObjectName(QStringLiteral("topWidget"));
    m_topWidget->setFixedHeight(32);
    // Repeats the frame's 8px radius on the upper corners, as a square strip would cover the
    // frame's rounding.
    m_topWidget->setStyleSheet(QStringLiteral("#topWidget{\nbackground: #343740;\n"
                                              "border-top-left-radius:8px;\n"
                                              "border-top-right-radius:8px;\n}"));
    topWidget->connectMoveSignalWith(this);
    baseLayout->addWidget(m_topWidget);

    auto *contentWidget = new QWidget(m_baseFrame);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto *contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // -1 keeps the style's default, as the form leaves the top margin unset.
    auto *imageLayout = new QHBoxLayout;
    imageLayout->setSpacing(0);
    imageLayout->setContentsMargins(14, -1, 14, 14);
    imageLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_imageLabel = new QLabel(contentWidget);
    m_imageLabel->setObjectName(QStringLiteral("imageLabel"));
    m_imageLabel->setFixedSize(kImageSize);
    m_imageLabel->setStyleSheet(QStringLiteral("#imageLabel {\n\tmin-height: 200px;\n}"));
    imageLayout->addWidget(m_imageLabel);
    imageLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentLayout->addLayout(imageLayout);

    auto *textLayout = new QVBoxLayout;
    textLayout->setSpacing(14);
    textLayout->setContentsMargins(34, -1, 34, -1);
    m_titleLabel = new QLabel(contentWidget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(
        QStringLiteral("font-size: 24px;\nfont-weight: 700;\ncolor:white;"));
    m_titleLabel->setWordWrap(true);
    textLayout->addWidget(m_titleLabel);
    m_descriptionLabel = new QLabel(contentWidget);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setStyleSheet(
        QStringLiteral("font-size: 14px;\nfont-weight: 400;\ncolor:white;"));
    // Wrapping makes the label's height depend on its width, at most 388 - 34 - 34 = 320 pixels
    // here. That is why fixSizeToContents asks the layout for a height at a given width.
    m_descriptionLabel->setWordWrap(true);
    textLayout->addWidget(m_descriptionLabel);
    contentLayout->addLayout(textLayout);
    baseLayout->addWidget(contentWidget);

    // Takes up spare height, so the button row stays at the bottom edge.
    baseLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttonWidget = new QWidget(m_baseFrame);
    buttonWidget->setObjectName(QStringLiteral("buttonWidget"));
    auto *buttonLayout = new QHBoxLayout(buttonWidget);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(8, 0, 8, 8);
    m_cancelButton = makeButton("cancelButton", CommonButton::Secondary, buttonWidget);
    buttonLayout->addWidget(m_cancelButton);
    buttonLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = makeButton("okButton", CommonButton::Primary, buttonWidget);
    buttonLayout->addWidget(m_okButton);
    baseLayout->addWidget(buttonWidget);
}

QString GuideEntranceHintDialog::imageUrl() const
{
    return m_imageUrl;
}

QString GuideEntranceHintDialog::title() const
{
    return m_title;
}

QString GuideEntranceHintDialog::description() const
{
    return m_description;
}

QString GuideEntranceHintDialog::okButtonText() const
{
    return m_okButtonText;
}

QString GuideEntranceHintDialog::cancelButtonText() const
{
    return m_cancelButtonText;
}

// A path equal to the current one returns early and the file is not read again.
void GuideEntranceHintDialog::setImageUrl(const QString &url)
{
    if (m_imageUrl == url)
        return;
    m_imageUrl = url;
    // The picture is kept at its full decoded size, so a later change of pixel ratio scales from
    // the original and not from an already scaled copy.
    m_image = QImage(url);
    updateImageLabel();
}

void GuideEntranceHintDialog::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    setWindowTitle(title);
    m_titleLabel->setText(title);
    fixSizeToContents();
}

// Unlike the other setters this one has no early return: the same text set twice lays the dialog
// out twice, with the same result.
void GuideEntranceHintDialog::setDescription(const QString &description)
{
    m_description = description;
    m_descriptionLabel->setText(description);
    fixSizeToContents();
}

void GuideEntranceHintDialog::setOkButtonText(const QString &text)
{
    if (m_okButtonText == text)
        return;
    m_okButtonText = text;
    m_okButton->setTitle(text);
}

void GuideEntranceHintDialog::setCancelButtonText(const QString &text)
{
    if (m_cancelButtonText == text)
        return;
    m_cancelButtonText = text;
    m_cancelButton->setTitle(text);
}

// Scales to device pixels so that the picture stays sharp on dense screens. A null image leaves
// the label as it is. The aspect ratio is ignored, so a picture that is not 9:5 is stretched to
// fill the area.
void GuideEntranceHintDialog::updateImageLabel()
{
    if (m_image.isNull())
        return;
    const qreal ratio = dprChangeDetector()->devicePixelRatio();
    const QSize devicePixels(
        qRound(kImageSize.width() * ratio), qRound(kImageSize.height() * ratio));
    QPixmap pixmap = QPixmap::fromImage(
        m_image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Marks the pixels as dense: 540 x 300 of them at ratio 1.5 are drawn as 360 x 200. Left at 1,
    // the pixmap would be too large for its label.
    pixmap.setDevicePixelRatio(ratio);
    m_imageLabel->setPixmap(pixmap);
    m_imageLabel->setFixedSize(kImageSize);
}

void GuideEntranceHintDialog::showEvent(QShowEvent *event)
{
    // Only now are the labels' style-sheet fonts applied, which decide the wrapped height.
    fixSizeToContents();
    NavigatorDialog::showEvent(event);
}

// Pins the window to its fixed width and the height its contents need, so it can shrink as well as
// grow. Repeating it is harmless, since setFixedSize stores the same minimum width that the next
// call reads.
void GuideEntranceHintDialog::fixSizeToContents()
{
    const int width = minimumWidth();
    QLayout *form = layout();
    // With wrapped labels the plain size hint is not bound to this width, so it serves just when
    // nothing in the layout wraps.
    const int height = form->hasHeightForWidth() ? form->totalHeightForWidth(width)
                                                 : form->totalSizeHint().height();
    setFixedSize(width, height);
}
