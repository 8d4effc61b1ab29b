/*
 * Draws a click area made of an icon label and a text label and reports left clicks released
 * inside it. The icon comes either from two pre-rendered SVG pixmaps, one per pressed state, or,
 * in paint mode, from a dashed ring painted on the icon label through an event filter. Press and
 * release both go through setPressedLook, which swaps the pixmap, refreshes the style property and
 * repaints. The pixmaps depend on the screen's pixel ratio, so paintEvent renders them again when
 * the ratio differs from the remembered one.
 */
#include "Feature/Create/Assemble/TrackConfig/EmptyTrackTransButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

#include "Base/Core/QStyle/QStyleHelper.h"

#include "ui_EmptyTrackTransButton.h"

namespace {

constexpr int kIconSize = 32;

QPixmap renderSvg(const QString &path, double ratio)
{
    // The pixmap is sized in device pixels while painting stays in logical units: at ratio 1.5 it
    // is 48 pixels wide and the SVG still fills a 32 by 32 rectangle.
    const int side = int(std::lround(kIconSize * ratio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, kIconSize, kIconSize));
    return pixmap;
}

} // namespace

EmptyTrackTransButton::EmptyTrackTransButton(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::EmptyTrackTransButton)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui->ettbMainWid->setAttribute(Qt::WA_StyledBackground);
    // Qt lets a painter open on the label only while the label handles its own paint event; the
    // filter is the way into that moment.
    m_ui->iconLabel->installEventFilter(this);
}

EmptyTrackTransButton::~EmptyTrackTransButton()
{
    delete m_ui;
}

void EmptyTrackTransButton::setTextLabel(const QString &text)
{
    m_ui->textLabel->setText(text);
}

void EmptyTrackTransButton::setIconLabel(const QString &normalPath, const QString &pressedPath)
{
    m_normalPath = normalPath;
    m_pressedPath = pressedPath;
    m_ratio = devicePixelRatioF();
    generateNewPixmap();
    m_ui->iconLabel->setPixmap(m_normalPixmap);
}

void EmptyTrackTransButton::setUsePaint(bool usePaint)
{
    m_usePaint = usePaint;
    if (usePaint)
        m_ui->iconLabel->clear();
    m_ui->iconLabel->update();
    update();
}

bool EmptyTrackTransButton::eventFilter(QObject *watched, QEvent *event)
{
    if (m_usePaint && watched == m_ui->iconLabel && event->type() == QEvent::Paint)
        paintDashedCircle();
    return QWidget::eventFilter(watched, event);
}

void EmptyTrackTransButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressedLook(true);
}

void EmptyTrackTransButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressedLook(false);
    // A press dragged off the button and released outside restores the normal look without a
    // click.
    if (rect().contains(event->position().toPoint()))
        emit btnClicked();
}

void EmptyTrackTransButton::paintEvent(QPaintEvent *event)
{
    if (!m_usePaint && !qFuzzyCompare(devicePixelRatioF(), m_ratio)) {
        m_ratio = devicePixelRatioF();
        generateNewPixmap();
        if (!m_normalPixmap.isNull())
            m_ui->iconLabel->setPixmap(m_pressed ? m_pressedPixmap : m_normalPixmap);
    }
    QWidget::paintEvent(event);
}

void EmptyTrackTransButton::generateNewPixmap()
{
    if (m_normalPath.isEmpty() || m_pressedPath.isEmpty())
        return;
    m_normalPixmap = renderSvg(m_normalPath, m_ratio);
    m_pressedPixmap = renderSvg(m_pressedPath, m_ratio);
}

void EmptyTrackTransButton::setPressedLook(bool pressed)
{
    if (!m_usePaint && !m_normalPixmap.isNull())
        m_ui->iconLabel->setPixmap(pressed ? m_pressedPixmap : m_normalPixmap);
    const QString st = pressed ? QStringLiteral("pressed") : QString();
    // Changing a dynamic property does not make Qt evaluate style-sheet selectors again, hence an
    // updateStyle call after each change.
    m_ui->textLabel->setProperty("st", st);
    QStyleHelper::updateStyle(this, m_ui->textLabel);
    m_ui->ettbMainWid->setProperty("st", st);
    QStyleHelper::updateStyle(this, m_ui->ettbMainWid);
    m_pressed = pressed;
    m_ui->iconLabel->update();
    update();
}

void EmptyTrackTransButton::paintDashedCircle()
{
    QPainter painter(m_ui->iconLabel);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_pressed ? QColor(255, 255, 255, 0x80) : QColor(Qt::white));
    pen.setWidthF(1.8);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A diameter of 20 starting at 6 centres the ring on (16, 16), the middle of a kIconSize
    // square.
    const QRectF circle(6, 6, 20, 20);
    // Twelve arcs of 86/16 degrees, one every 30 degrees: a dashed ring.
    for (int i = 0; i < 12; ++i)
        painter.drawArc(circle, (90 - 30 * i) * 16, 86);
}
