/*
 * Collects texts by rendering widgets one at a time into a device whose engine ignores every
 * drawing call except text. Each render first stores a tag for the widget in the engine, which
 * stamps it on the text items that arrive and maps their boxes through the latest painter
 * transform. Items pile up across renders in paint order until neighbouring runs are merged into
 * the returned list.
 */
#include "RecordingDevice.h"

#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <cmath>

class RecordingDevice::Engine : public QPaintEngine
{
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    // Must report success: a QPainter does not become active when begin fails, and no text would
    // arrive. Nothing is reset here, so texts of earlier paints stay.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // p is the start of the baseline, so the box begins one ascent above it: p (10, 30),
        // ascent 12, descent 4 and width 50 give a box at (10, 18), 50 by 16.
        const QRectF local(p.x(), p.y() - item.ascent(), item.width(),
            item.ascent() + item.descent());
        texts.append({item.text(), m_transform.mapRect(local), widget});
    }

    // Pixels come from the widget's own grab; only the texts matter here.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
    void drawRects(const QRect *, int) override { }
    void drawRects(const QRectF *, int) override { }
    void drawLines(const QLine *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawEllipse(const QRectF &) override { }
    void drawEllipse(const QRect &) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPoints(const QPointF *, int) override { }
    void drawPoints(const QPoint *, int) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { }

    QList<DrawnText> texts;
    QString widget;

private:
    QTransform m_transform;
};

RecordingDevice::RecordingDevice(QSize size, qreal devicePixelRatio)
    : m_size(size)
    , m_ratio(devicePixelRatio)
    , m_engine(std::make_unique<Engine>())
{ }

// Defaulted here because the unique_ptr needs the complete Engine to delete it, and the header
// only declares that class.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine *RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

const QList<DrawnText> &RecordingDevice::texts() const
{
    return m_engine->texts;
}

void RecordingDevice::setWidget(const QString &widget)
{
    m_engine->widget = widget;
}

void RecordingDevice::clear()
{
    m_engine->texts.clear();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return qRound(m_size.width() * 25.4 / 96.0);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / 96.0);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return qRound(m_ratio);
    // Keeps the fraction that the rounded metric above loses: a ratio of 1.5 gives 2 there and
    // 98304 here, 1.5 times 65536.
    case PdmDevicePixelRatioScaled:
        return qRound(m_ratio * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

QString widgetTag(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#')
        + widget->objectName();
}

namespace {

QList<DrawnText> joinRuns(const QList<DrawnText> &items)
{
    QList<DrawnText> out;
    for (const DrawnText &item : items) {
        if (!out.isEmpty()) {
            DrawnText &last = out.last();
            // Only the item recorded just before can be extended. Spans 10 to 40 and 40.4 to 60
            // with equal bottoms become one from 10 to 60; a gap of a pixel or more starts a new
            // text.
            if (last.widget == item.widget && std::abs(last.rect.bottom() - item.rect.bottom()) < 1.0
                && std::abs(item.rect.left() - last.rect.right()) < 1.0) {
                last.text += item.text;
                last.rect = last.rect.united(item.rect);
                continue;
            }
        }
        out.append(item);
    }
    return out;
}

void paintAlone(QWidget *widget, RecordingDevice &device, const QPoint &offset)
{
    device.setWidget(widgetTag(widget));
    // Empty flags leave out DrawChildren, which render() sets by default; with it a child's text
    // would be recorded again under its parent's tag.
    widget->render(&device, offset, QRegion(), QWidget::RenderFlags());
}

} // namespace

QList<DrawnText> recordWindowTexts(QWidget *window)
{
    RecordingDevice device(window->size(), window->devicePixelRatioF());
    paintAlone(window, device, QPoint());
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // isVisibleTo ignores whether the window itself is shown. Children that are windows, such
        // as dialogs, have their own coordinates and are left out.
        if (child->isVisibleTo(window) && !child->isWindow())
            paintAlone(child, device, child->mapTo(window, QPoint()));
    }
    return joinRuns(device.texts());
}

QList<DrawnText> recordWidgetTexts(QWidget *widget)
{
    RecordingDevice device(widget->size(), widget->devicePixelRatioF());
    paintAlone(widget, device, QPoint());
    return joinRuns(device.texts());
}
