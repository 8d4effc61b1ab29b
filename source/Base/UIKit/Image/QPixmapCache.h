#pragma once

#include <QMetaObject>
#include <QPixmap>
#include <QPointer>

class QWidget;
class WidgetDprChangeDetector;

namespace qov {

// One pixmap that a widget draws once per device pixel ratio and reuses until it is
// marked dirty or the widget's ratio changes. Not Qt's global pixmap cache: code that
// uses this must name it qov::QPixmapCache. Owners hold it as a member, so it never
// outlives the widget. GUI thread only.
class QPixmapCache
{
public:
    explicit QPixmapCache(QWidget *widget);
    virtual ~QPixmapCache();
    QPixmapCache(const QPixmapCache &) = delete;
    QPixmapCache &operator=(const QPixmapCache &) = delete;

    // The cached pixmap, generated first when there is none. The cache keeps ownership;
    // the pointer is valid until the cache is marked dirty, cleared, the ratio changes
    // or the cache dies.
    QPixmap *get();
    // Drops the pixmap; the next get() draws it again.
    void setDirty();
    void clearCache();

    // Draws the content for the ratio; subclasses implement it.
    virtual QPixmap generateCache(double devicePixelRatio) const = 0;

private:
    QPixmap *m_pixmap = nullptr;
    QPointer<WidgetDprChangeDetector> m_detector;
    QMetaObject::Connection m_dprConnection;
};

} // namespace qov
