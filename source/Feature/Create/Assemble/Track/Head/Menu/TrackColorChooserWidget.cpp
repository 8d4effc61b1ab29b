/*
 * Fills a flow layout with one swatch per supported colour and keeps the checked one in step with
 * the menu's track. A click pushes one undo command covering the selected tracks, then emits
 * colorItemClicked. Colour changes from elsewhere come back through the state's trackColorChanged
 * signal. The size hint is fixed until the first show, after which the parent is told to lay the
 * entry out again using the width it was given.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidget.h"

#include <QActionEvent>
#include <QApplication>
#include <QButtonGroup>
#include <QHashFunctions>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QUndoCommand>

#include "Base/UIKit/FlowLayout/FlowLayout.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserItem.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidgetAction.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

const QSize kUnshownHint(210, 16);

} // namespace

// Equal colours must hash alike for m_items to find a swatch. The spec is mixed in because
// QColor's equality also tells specs apart: the same red stored as Rgb and as Hsv makes two
// different keys.
size_t qHash(const QColor &color, size_t seed)
{
    // The components of the colour's own spec, as QColor's equality compares them.
    switch (color.spec()) {
    case QColor::Hsv:
        return qHashMulti(seed, int(color.spec()), color.hsvHue(), color.hsvSaturation(),
            color.value(), color.alpha());
    case QColor::Hsl:
        return qHashMulti(seed, int(color.spec()), color.hslHue(), color.hslSaturation(),
            color.lightness(), color.alpha());
    case QColor::Cmyk:
        return qHashMulti(seed, int(color.spec()), color.cyan(), color.magenta(), color.yellow(),
            color.black(), color.alpha());
    case QColor::ExtendedRgb:
        return qHashMulti(
            seed, int(color.spec()), color.redF(), color.greenF(), color.blueF(), color.alphaF());
    case QColor::Rgb:
    case QColor::Invalid:
        break;
    }
    return qHashMulti(seed, int(color.spec()), quint64(color.rgba64()));
}

TrackColorChooserWidget::TrackColorChooserWidget(TrackViewState *state,
    std::shared_ptr<BaseTrack> track, TrackColorChooserWidgetAction *action, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_track(std::move(track))
    , m_action(action)
{
    setMouseTracking(true);
    m_layout = new FlowLayout(this, -1, 12, 12);
    m_layout->setContentsMargins(22, 10, 22, 6);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    // Without a track this is an invalid colour, which equals no valid swatch colour, so nothing
    // starts checked.
    const QColor current = m_track ? m_track->color() : QColor();
    for (const QString &name : Project::getSupportedColors()) {
        const QColor color = QColor::fromString(name);
        auto *item = new TrackColorChooserItem(color, this);
        item->setChecked(color == current);
        // The clicked signal comes from clicks and not from setChecked, so syncing the swatches
        // after an undo does not push another command.
        connect(item, &QAbstractButton::clicked, this, [this, color]() {
            changeSelectedTracksColor(color);
            emit colorItemClicked();
        });
        m_items.insert(color, item);
        m_group->addButton(item);
        m_layout->addWidget(item);
    }

    if (m_state) {
        // Undo, redo and changes made elsewhere also need to move the check mark; other tracks'
        // changes are ignored.
        connect(m_state, &TrackViewState::trackColorChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (changed == m_track)
                    syncCheckedWithTrack();
            });
    }
}

TrackColorChooserItem *TrackColorChooserWidget::checkedItem() const
{
    return qobject_cast<TrackColorChooserItem *>(m_group->checkedButton());
}

void TrackColorChooserWidget::syncCheckedWithTrack()
{
    if (TrackColorChooserItem *item = m_items.value(m_track->color())) {
        item->setChecked(true);
        return;
    }
    // A colour from outside the table: no swatch may claim it.
    m_group->setExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group, so both the group's and the
    // button's own exclusivity are lifted for the reset and restored afterwards.
    for (TrackColorChooserItem *item : std::as_const(m_items)) {
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
    m_group->setExclusive(true);
}

void TrackColorChooserWidget::changeSelectedTracksColor(const QColor &color)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_state || !stack)
        return;
    // Pushed even when nothing changes: the click is one step of its own.
    auto *parent = new QUndoCommand();
    // Each command attaches itself to the parent, which owns it, and is given its own track's old
    // colour. Three selected tracks make three children, and one undo restores three possibly
    // different colours.
    for (const std::shared_ptr<BaseTrack> &track : m_state->selectedTracks())
        new TrackColorCommand(m_state, track, track->color(), color, parent);
    stack->push(parent);
}

QSize TrackColorChooserWidget::sizeHint() const
{
    if (!m_shown)
        return kUnshownHint;
    // The hint is narrower than the shown width by the style's indicator width and 24 more: 250
    // with an indicator of 16 gives 210. The height is computed for the full shown width.
    return QSize(m_shownWidth - style()->pixelMetric(QStyle::PM_IndicatorWidth) - 24,
        m_layout->heightForWidth(m_shownWidth));
}

QSize TrackColorChooserWidget::minimumSizeHint() const
{
    return kUnshownHint;
}

void TrackColorChooserWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width must be recorded before the relayout below, since sizeHint starts using it as soon
    // as m_shown is set.
    m_shownWidth = width();
    m_shown = true;
    // The menu measured the entry before it was shown; have it lay the entry out again.
    QTimer::singleShot(0, this, [this]() {
        QWidget *menu = parentWidget();
        if (!menu)
            return;
        // Posing as a change of the action makes the menu drop its cached entry sizes and ask for
        // sizeHint again, which now answers from the real width. Sending it from the timer lets
        // the current show event finish first.
        QActionEvent relayout(QEvent::ActionChanged, m_action.data());
        QCoreApplication::sendEvent(menu, &relayout);
    });
}

void TrackColorChooserWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Between swatches: keep the menu open.
    event->accept();
}
