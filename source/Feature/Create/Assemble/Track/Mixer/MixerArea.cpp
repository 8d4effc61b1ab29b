/*
 * Shows one strip per track in a vertical layout that follows trackAdded and trackRemoved.
 * m_strips keeps creation order, while the layout holds display order and ends in a stretch. The
 * drop line is a layout item while shown, so a layout index can be one more than a strip index,
 * which stripAt and addStrip allow for. The shadow stays outside the layout and has to be refitted
 * and raised when strips or size change. Drags go to the state, whose thDropIndicatorIndexChanged
 * places the line.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerArea.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kBackground(0x20, 0x22, 0x26);
} // namespace

MixerArea::MixerArea(
    TrackViewState *state, RIRTrackScaleYAxisCalculator *calculator, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_calculator(calculator)
    , m_dropIndicator(new QFrame(this))
    , m_shadow(new CommonShadowWidget(this))
{
    setFocusPolicy(Qt::ClickFocus);
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, kBackground);
        // Automatic background filling uses the Window role by default, so Base alone would not
        // colour it.
        palette.setColor(group, QPalette::Window, kBackground);
    }
    setPalette(palette);
    setAutoFillBackground(true);
    setAcceptDrops(true);

    m_dropIndicator->setLineWidth(0);
    m_dropIndicator->setStyleSheet(QStringLiteral("background: white;"));
    m_dropIndicator->setFixedHeight(2);
    m_dropIndicator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_dropIndicator->hide();

    m_shadow->setDirections(CommonShadowWidget::Left);
    m_shadow->setShadowStyle(CommonShadowWidget::Dark);
    m_shadow->setOpacity(0.3f);
    m_shadow->raise();

    // Makes the layout that the handlers connected below rely on.
    reset();

    if (m_state) {
        connect(m_state, &TrackViewState::trackAdded, this,
            [this](const std::shared_ptr<BaseTrack> &track, bool) { addStrip(track); });
        connect(m_state, &TrackViewState::trackRemoved, this,
            [this](const std::shared_ptr<BaseTrack> &track, int index, bool) {
                removeStrip(track, index);
            });
        connect(m_state, &TrackViewState::thDropIndicatorIndexChanged, this,
            &MixerArea::syncWithDropIndicatorIndex);
    }
}

void MixerArea::reset()
{
    // Deleting a layout leaves its widgets alive as children, so the strips are removed one by one
    // below.
    delete layout();
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_dropIndicator->hide();
    for (MixerItemWidget *strip : std::as_const(m_strips)) {
        strip->hide();
        strip->setParent(nullptr);
        strip->deleteLater();
    }
    m_strips.clear();
    // Stays last, since insertions go no further than just behind the last strip, and so keeps the
    // strips packed at the top.
    m_layout->addStretch();
    updateGeometry();
}

MixerItemWidget *MixerArea::stripAt(int index) const
{
    // Counts strips only, passing over the drop line and the stretch, which has no widget. In the
    // order strip, line, strip, index 1 gives the widget at layout position 2. An index out of
    // range gives null.
    int stripIndex = 0;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto *strip = qobject_cast<MixerItemWidget *>(m_layout->itemAt(i)->widget());
        if (!strip)
            continue;
        if (stripIndex == index)
            return strip;
        ++stripIndex;
    }
    return nullptr;
}

void MixerArea::addStrip(const std::shared_ptr<BaseTrack> &track)
{
    auto *strip = new MixerItemWidget(track, m_state, m_calculator, this);
    m_strips.append(strip);
    int index = strip->trackID();
    // The new strip is already in the list, so size - 1 is the last valid place: with three
    // strips, -1 or 5 becomes 2.
    if (index < 0 || index > m_strips.size() - 1)
        index = m_strips.size() - 1;
    // The drop line, while shown, is a layout item between the strips.
    const int lineAt = m_layout->indexOf(m_dropIndicator);
    // With the line at 1, a strip meant for 1 goes to layout position 2, just below the line.
    if (lineAt >= 0 && lineAt <= index)
        ++index;
    m_layout->insertWidget(index, strip);
    // A new child is stacked above its older siblings and would cover the shadow until it is
    // raised again.
    syncShadowWidgetGeometry();
}

void MixerArea::removeStrip(const std::shared_ptr<BaseTrack> &track, int)
{
    // Found by identity rather than by index: a removal that came out of order must still
    // take away this track's strip and no other.
    MixerItemWidget *found = nullptr;
    for (MixerItemWidget *strip : std::as_const(m_strips))
        if (strip->track().get() == track.get()) {
            found = strip;
            break;
        }
    if (!found)
        return;
    m_strips.removeOne(found);
    m_layout->removeWidget(found);
    found->hide();
    found->deleteLater();
    syncShadowWidgetGeometry();
}

void MixerArea::syncWithDropIndicatorIndex(int current, int)
{
    // Taken out whatever the previous index says: the line may never be in the layout twice.
    m_layout->removeWidget(m_dropIndicator);
    if (current == -1) {
        m_dropIndicator->hide();
        return;
    }
    // With the line out, the layout holds the strips and the stretch, so the strip count is the
    // position just before the stretch: with three strips, 7 becomes 3.
    m_layout->insertWidget(qBound(0, current, int(m_strips.size())), m_dropIndicator);
    m_dropIndicator->show();
}

void MixerArea::syncShadowWidgetGeometry()
{
    m_shadow->setGeometry(rect());
    m_shadow->raise();
}

int MixerArea::trackIndexAt(const QPoint &pos) const
{
    QWidget *child = childAt(pos);
    if (!child)
        return -1;
    if (auto *strip = qobject_cast<MixerItemWidget *>(child))
        return strip->trackID();
    if (auto *strip = qobject_cast<MixerItemWidget *>(child->parentWidget()))
        return strip->trackID();
    // Also the answer over the drop line, whose parent is the area and not a strip.
    return -1;
}

void MixerArea::mousePressEvent(QMouseEvent *event)
{
    if (m_state)
        m_state->clearSelectedTracks();
    // Keeps the press from reaching the parent widget; the other mouse handlers accept for the
    // same reason.
    event->accept();
}

void MixerArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MixerArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void MixerArea::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void MixerArea::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
    // The area does not scroll itself. Listeners must use the event during this call, as it does
    // not outlive it.
    emit wheelEventHappened(event);
}

void MixerArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Track);
}

void MixerArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
}

void MixerArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncShadowWidgetGeometry();
}

void MixerArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fits the shadow again when the area appears, as strips may have changed while it was hidden.
    syncShadowWidgetGeometry();
}

void MixerArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_state)
        m_state->enterThDrop(event);
}

void MixerArea::dragMoveEvent(QDragMoveEvent *event)
{
    // The state gets this area's own row lookup, so the same drop logic serves the mixer and the
    // header column.
    if (m_state)
        m_state->moveThDrop(event, [this](const QPoint &pos) { return trackIndexAt(pos); });
}

void MixerArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_state)
        m_state->leaveThDrop(event);
}

void MixerArea::dropEvent(QDropEvent *event)
{
    if (m_state)
        m_state->dropThDrop(event);
}
