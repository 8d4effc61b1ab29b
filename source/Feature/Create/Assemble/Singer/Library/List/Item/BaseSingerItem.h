#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "Base/UIKit/Image/QPixmapCache.h"

class QDrag;
class QPainter;
class Singer;
class SingerDetailPanel;
class SingerMaqueeLabel;

// A 200 by 74 card of the singer list: name, label line, native-language badge and head
// picture. Dragging it carries the singer's index ("application/x-qovstudio-singerID") to a
// track; a double click asks for a new sing track with the singer; hovering shows the
// singer's detail panel beside it. GUI thread only.
class BaseSingerItem : public QWidget
{
    Q_OBJECT
    // Set by a drop target that refused the drag for the sing-track limit; the item then
    // shows the limit toast once the drag has ended.
    Q_PROPERTY(
        bool showSingTrackLimitToast READ showSingTrackLimitToast WRITE setShowSingTrackLimitToast)

public:
    // The head picture at the screen's ratio, drawn once per ratio.
    class HeadCache : public qov::QPixmapCache
    {
    public:
        explicit HeadCache(BaseSingerItem *item);
        QPixmap generateCache(double devicePixelRatio) const override;

    private:
        BaseSingerItem *m_item;
    };

    // The drag cursor: the head picture and the name beside the base cursor.
    class DragCursorCache : public qov::QPixmapCache
    {
    public:
        explicit DragCursorCache(BaseSingerItem *item);
        QPixmap generateCache(double devicePixelRatio) const override;

    private:
        BaseSingerItem *m_item;
    };

    // The whole card face (what paintCard draws) at the screen's ratio, so that a repaint
    // is one picture: drawn again when the size, the ratio or the head picture changes.
    class CardCache : public qov::QPixmapCache
    {
    public:
        explicit CardCache(BaseSingerItem *item);
        QPixmap generateCache(double devicePixelRatio) const override;
        // The item's size when the face was last drawn.
        QSize drawnSize() const { return m_drawnSize; }

    private:
        BaseSingerItem *m_item;
        mutable QSize m_drawnSize;
    };

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 74;

    explicit BaseSingerItem(QWidget *parent = nullptr);
    ~BaseSingerItem() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The item's singer; may be null.
    virtual std::shared_ptr<Singer> singer() const = 0;
    // The singer's search text (SingerLibListSearchFilter::searchText), made on first use:
    // an item keeps its singer for life.
    const QString &searchText() const;

    // The labels, each behind "#", joined with one blank.
    QString styleLabelString() const;
    void drawBack(QPainter &painter) const;
    void drawFrame(QPainter &painter) const;
    void drawLanguage(QPainter &painter) const;
    // The badge font: the application font at 9 px, built once for the process.
    const QFont &languageFont() const;

    // Asks the live arrangement for a new sing track with the singer (the blank voice
    // without one).
    void createTrackWithThisSinger();
    // Runs the drag of the singer's index; hotSpot in item coordinates.
    void startDragSinger(const QPoint &hotSpot);
    void showDetailPanel();
    void hideDetailPanel();
    // Null until first shown.
    SingerDetailPanel *detailPanel() const { return m_detailPanel; }

    // Drops the cached head picture (and the face drawn with it) and repaints; nothing for
    // an item without one.
    void updateHead();

    bool showSingTrackLimitToast() const { return m_showSingTrackLimitToast; }
    void setShowSingTrackLimitToast(bool show) { m_showSingTrackLimitToast = show; }

    // Runs drags in place of QDrag::exec, so that a drop can be played without a window
    // system; an empty function restores exec.
    static void setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor);

    SingerMaqueeLabel *nameLabel() const { return m_nameLabel; }
    SingerMaqueeLabel *secondLabel() const { return m_secondLabel; }

protected:
    // Kinds with a head picture and a hover panel (official, custom, mix) call this in
    // their constructor once their singer is set: it also fills the two label lines.
    void setUpCard();
    // The name at (10, 10) and the second line at (10, 30), ending rightInset short of the
    // width.
    void placeLabels(int rightInset);

    // The card face: background, head picture, language badge, outline. Drawn into the
    // card cache, never straight onto the screen.
    virtual void paintCard(QPainter &painter) const;
    // The cached card face.
    void paintEvent(QPaintEvent *event) override;
    // The labels of a card, clear of the head picture.
    void resizeEvent(QResizeEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::unique_ptr<HeadCache> m_headCache;
    std::unique_ptr<DragCursorCache> m_dragCursorCache;
    std::unique_ptr<CardCache> m_cardCache;
    // A child of the item: it dies with it.
    SingerDetailPanel *m_detailPanel = nullptr;
    SingerMaqueeLabel *m_nameLabel = nullptr;
    SingerMaqueeLabel *m_secondLabel = nullptr;
    // Where the left button went down; the drag starts once the pointer has moved the
    // start distance from there, so a double click is never eaten by a drag.
    std::optional<QPoint> m_pressPos;
    bool m_hoverShowsDetailPanel = false;
    bool m_showSingTrackLimitToast = false;
    mutable std::optional<QString> m_searchText;
};
