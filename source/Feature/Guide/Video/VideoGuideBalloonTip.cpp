/*
 * Draws a speech balloon as a child of the studio window and keeps it under the user control. Its
 * position depends on the studio's size and on its own, so updatePosition() runs from the event
 * filter on the studio and from the balloon's resizeEvent(). The creator is expected to resize it
 * to sizeHint(), which fixes the width and derives the height from the wrapped texts. The button
 * announces the confirmation and closes the balloon, which also deletes it.
 */
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtMath>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"

VideoGuideBalloonTip::VideoGuideBalloonTip(MainStudioWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoGuideBalloonTip"));
    resize(300, 203);
    // The selector needs the object name set above and limits the transparent background to the
    // balloon, leaving its children alone.
    setStyleSheet(QStringLiteral("#VideoGuideBalloonTip{\nbackground: transparent;\n}"));
    setAttribute(Qt::WA_TranslucentBackground);
    // close() is therefore the end of the object; holders of a pointer must not use it afterwards.
    // The deletion is deferred, so the click handler can still return normally.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(14);
    layout->setContentsMargins(14, 14, 14, 14);
    // Keeps the texts below the arrow's band.
    layout->addItem(new QSpacerItem(32, kArrowHeight, QSizePolicy::Fixed, QSizePolicy::Fixed));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(
        QStringLiteral("color: #FFF;\n\nfont-size: 24px;\nfont-weight: 700;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Wrapping makes the label's height depend on its width, which sizeHint() relies on.
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setText(tr("点击进入账号中心"));
    layout->addWidget(m_titleLabel);

    m_descriptionLabel = new QLabel(this);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setAlignment(Qt::AlignCenter);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setText(
        tr("<p style=\"color: rgba(255, 255, 255, 0.50);\">在这里管理您的"
           "<span style=\"color: #FFF;\">账号信息</span></p>"
           "<p style=\"color: rgba(255, 255, 255, 0.50);\">也可以随时在这里观看"
           "<span style=\"color: #FFF;\">视频教程</span></p>"));
    layout->addWidget(m_descriptionLabel);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(0);
    // This spacer and its twin after the button share the spare width equally, which centres the
    // button.
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = new CommonButton(this);
    // The kit's style sheet selects by object name: named before it is styled.
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setFixedSize(116, 34);
    m_okButton->setFlat(true);
    m_okButton->setStyle(CommonButton::Secondary);
    m_okButton->setTitle(tr("知道了"));
    buttonRow->addWidget(m_okButton);
    buttonRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttonRow);

    // The confirmation runs before the tip goes.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        emit accepted();
        close();
    });

    // Lets the balloon see the studio's resizes. Qt drops the filter by itself when the balloon is
    // destroyed.
    if (parent)
        parent->installEventFilter(this);
}

VideoGuideBalloonTip::~VideoGuideBalloonTip() = default;

// Hides QWidget's function of the same name and gives null when the parent is no studio widget.
MainStudioWidget *VideoGuideBalloonTip::parentWidget() const
{
    return qobject_cast<MainStudioWidget *>(QWidget::parentWidget());
}

QSize VideoGuideBalloonTip::sizeHint() const
{
    QLayout *box = layout();
    if (!box)
        return {kWidth, height()};
    // The labels wrap, so the height follows the width.
    const int h = box->hasHeightForWidth() ? box->heightForWidth(kWidth) : box->sizeHint().height();
    return {kWidth, h};
}

// Without a studio or a user control the balloon stays where it is.
void VideoGuideBalloonTip::updatePosition()
{
    MainStudioWidget *studio = parentWidget();
    QWidget *control = studio ? studio->userControl() : nullptr;
    if (!control)
        return;
    // Studio coordinates are what move() expects, the balloon being the studio's child; mapTo()
    // requires the control to lie inside the studio.
    const QPointF p = control->mapTo(studio, QPoint(0, 0));
    // A 40x32 control at (900, 10) and a 400-wide balloon give x = 900 + 20 - 200 = 720 and y =
    // 42. The arrow's tip, at half the balloon's width, then meets the control's centre at 920.
    move(qRound(p.x() + control->width() / 2.0 - width() / 2.0),
        qRound(p.y() + control->height()));
}

bool VideoGuideBalloonTip::eventFilter(QObject *watched, QEvent *event)
{
    // Compares with the plain parent pointer, as no cast is needed to tell who sent the event.
    if (watched == QWidget::parentWidget() && event->type() == QEvent::Resize)
        updatePosition();
    // The resize is only observed: the base class result lets it go on to the studio.
    return QWidget::eventFilter(watched, event);
}

void VideoGuideBalloonTip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const qreal w = width();
    // The body leaves the top 24 pixels to the arrow.
    QPainterPath path = QPainterPathHelper::painterPathOfRoundedRect(
        QRectF(0, kArrowHeight, w, height() - kArrowHeight), kRadius);
    QPainterPath arrow;
    // At 400 wide the tip is at (200, 0) and the base runs from 184 to 216 at y = 24, on the
    // body's upper edge. Working from the real width keeps the arrow central at other sizes.
    arrow.moveTo(w / 2, 0);
    arrow.lineTo(w / 2 - kArrowHalfWidth, kArrowHeight);
    arrow.lineTo(w / 2 + kArrowHalfWidth, kArrowHeight);
    arrow.closeSubpath();
    // Merges both shapes into a single outline, filled in one go.
    path = path.united(arrow).simplified();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, Qt::black);
}

void VideoGuideBalloonTip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width shifts the centre, so the balloon has to move to keep its arrow on the control.
    // Moving sends no resize event, so this does not loop.
    updatePosition();
}
