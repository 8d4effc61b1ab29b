#pragma once

#include <QList>
#include <QPaintDevice>
#include <QRectF>
#include <QString>

#include <memory>

class QWidget;

// A text the painter handed to the paint engine, where it went.
struct DrawnText
{
    QString text;
    QRectF rect; // device coordinates: the item's advance by its ascent and descent
    QString widget; // "<class>#<object name>" of the widget that painted it; empty if unknown
};

// A paint device that draws nothing and keeps every text item painted on it, so the texts a
// widget shows can be read as painted (translated, elided, in the font the style chose).
// GUI thread only.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size, qreal devicePixelRatio = 1.0);
    ~RecordingDevice() override;
    RecordingDevice(const RecordingDevice &) = delete;
    RecordingDevice &operator=(const RecordingDevice &) = delete;

    QPaintEngine *paintEngine() const override;
    const QList<DrawnText> &texts() const;
    // Tags what is recorded from now on with the painting widget's name.
    void setWidget(const QString &widget);
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    qreal m_ratio;
    std::unique_ptr<Engine> m_engine;
};

// "<class>#<object name>".
QString widgetTag(const QWidget *widget);

// The texts window and each of its visible descendants paint, in window coordinates, every
// widget painted alone so each text knows its painter. Adjacent items of one widget on one
// baseline (split where the font fell back) are joined into one text.
QList<DrawnText> recordWindowTexts(QWidget *window);
// Texts widget paints by itself (without its children), in its own coordinates, joined as
// above.
QList<DrawnText> recordWidgetTexts(QWidget *widget);
