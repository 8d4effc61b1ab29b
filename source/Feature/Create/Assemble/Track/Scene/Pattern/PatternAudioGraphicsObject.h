#pragma once

#include <QPixmap>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

// The arrangement's item of an audio pattern. Its picture is cached between paints; whoever
// changes what the picture shows without changing its size drops the cache. GUI thread only.
class PatternAudioGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    using PatternBaseGraphicsObject::PatternBaseGraphicsObject;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    bool hasCachedPicture() const { return !m_cache.isNull(); }
    // Drops the cached picture and repaints.
    void clearCache();

protected:
    QColor fillColor() const override;

private:
    QPixmap m_cache;
};
