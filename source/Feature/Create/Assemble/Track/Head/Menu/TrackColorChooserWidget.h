#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class BaseTrack;
class FlowLayout;
class QButtonGroup;
class TrackColorChooserItem;
class TrackColorChooserWidgetAction;
class TrackViewState;

size_t qHash(const QColor &color, size_t seed = 0);

// The grid of track-colour swatches in a track menu. A swatch click gives every selected
// track its colour as one undo step. GUI thread only.
class TrackColorChooserWidget : public QWidget
{
    Q_OBJECT

public:
    TrackColorChooserWidget(TrackViewState *state, std::shared_ptr<BaseTrack> track,
        TrackColorChooserWidgetAction *action, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The swatch of a colour of the table; null for any other colour.
    TrackColorChooserItem *itemFor(const QColor &color) const { return m_items.value(color); }
    // The checked swatch; null when none.
    TrackColorChooserItem *checkedItem() const;

signals:
    void colorItemClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changeSelectedTracksColor(const QColor &color);
    void syncCheckedWithTrack();

    TrackViewState *m_state;
    std::shared_ptr<BaseTrack> m_track;
    QPointer<TrackColorChooserWidgetAction> m_action;
    bool m_shown = false;
    int m_shownWidth = -1;
    QHash<QColor, TrackColorChooserItem *> m_items;
    FlowLayout *m_layout = nullptr;
    QButtonGroup *m_group = nullptr;
};
