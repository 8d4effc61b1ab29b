/*
 * Keeps one lazily drawn pixmap and throws it away when the detector reports a new pixel ratio.
 * Drawing waits for get() because generateCache is pure virtual and cannot be reached from this
 * constructor.
 */
#include "Base/UIKit/Image/QPixmapCache.h"

#include <QGuiApplication>
#include <QScreen>

#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace qov {

QPixmapCache::QPixmapCache(QWidget *widget)
    : m_detector(WidgetDprChangeDetector::get(widget))
{
    if (m_detector) {
        // The lambda holds a bare this and no receiver object, so the connection is kept for the
        // destructor to cut.
        m_dprConnection = QObject::connect(m_detector.data(),
            &WidgetDprChangeDetector::devicePixelRatioChanged, [this]() { clearCache(); });
    }
}

QPixmapCache::~QPixmapCache()
{
    // The detector, a child of the widget, usually outlives us.
    QObject::disconnect(m_dprConnection);
    delete m_pixmap;
}

QPixmap *QPixmapCache::get()
{
    if (!m_pixmap) {
        const double ratio = m_detector ? m_detector->devicePixelRatio() : qApp->devicePixelRatio();
        m_pixmap = new QPixmap(generateCache(ratio));
    }
    return m_pixmap;
}

void QPixmapCache::setDirty()
{
    clearCache();
}

void QPixmapCache::clearCache()
{
    delete m_pixmap;
    // Null is what makes get() draw again, and it lets clearing be repeated.
    m_pixmap = nullptr;
}

} // namespace qov
