/*
 * Sets the handle cursor when QSplitter asks for a new handle, and renews it on the existing ones
 * when the orientation or the pixel ratio changes. The cursor comes from handleCursor, which reads
 * the current orientation and passes this widget to the factory.
 */
#include "Base/UIKit/Splitter/CommonSplitter.h"

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

CommonSplitter::CommonSplitter(QWidget *parent)
    : CommonSplitter(Qt::Horizontal, parent)
{ }

CommonSplitter::CommonSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
    , m_dprChangeDetector(WidgetDprChangeDetector::get(this))
{
    connect(m_dprChangeDetector, &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        [this]() { updateCursor(); });
}

void CommonSplitter::qovSetOrientation(Qt::Orientation orientation)
{
    // QSplitter gives every handle Qt's own split cursor here.
    setOrientation(orientation);
    // Comes after setOrientation, which would overwrite the cursors and whose new orientation
    // handleCursor needs.
    updateCursor();
}

void CommonSplitter::updateCursor()
{
    for (int i = 1; i < count(); ++i) {
        if (QSplitterHandle *splitterHandle = handle(i))
            splitterHandle->setCursor(handleCursor());
    }
}

QSplitterHandle *CommonSplitter::createHandle()
{
    auto *splitterHandle = new QSplitterHandle(orientation(), this);
    splitterHandle->setCursor(handleCursor());
    return splitterHandle;
}

QCursor CommonSplitter::handleCursor()
{
    // A horizontal splitter lays its widgets side by side, so its handles are dragged left and
    // right.
    const auto kind = orientation() == Qt::Horizontal ? CursorFactory::QovCustomCursors::SplitHor
                                                      : CursorFactory::QovCustomCursors::SplitVer;
    return CursorFactory::cursorFactory(kind, static_cast<QPaintDevice *>(this));
}
