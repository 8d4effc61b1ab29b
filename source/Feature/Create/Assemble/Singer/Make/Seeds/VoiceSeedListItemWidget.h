#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class VoiceSeedImageWidget;

// One row of the voice-seed list: picture, name, tags and favourite button of a seed. A
// row drags its seed (payload in VoiceSeedMimeData.h) and reports double clicks, unless its
// mask says the seed is in the mix already. GUI thread only.
class VoiceSeedListItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceSeedListItemWidget(QWidget *parent = nullptr);

    void setSeedCode(qint64 code) { m_seedCode = code; }
    qint64 getSeedCode() const { return m_seedCode; }
    void setRouterId(qint64 routerId) { m_routerId = routerId; }
    qint64 getRouterId() const { return m_routerId; }
    void setSeedImg(const QImage &image);
    QImage getSeedImg() const;
    void setSeedName(const QString &name);
    void setSeedTags(const QList<QString> &tags);
    // Sets the favourite button without reporting a click.
    void setSeedCollected(bool collected);
    void setSeedMask(bool on);
    bool isMaskOn() const;
    void generateCursorCache();

    const QPixmap &cursorCache() const { return m_cursorCache; }
    bool isDragging() const { return m_dragging; }
    // Destroys the row now, or once its drag has ended: a drop may reload the list while
    // the drag still runs inside this row's event handler.
    void dispose();

    // The line setSeedTags shows.
    static QString tagLine(const QList<QString> &tags);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void collectBtnClicked(bool checked);
    void seedDragging(bool dragging);
    void voiceSeedDblClk(qint64 seedCode);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startDrag(const QPoint &hotSpot);

    qint64 m_seedCode = -1;
    qint64 m_routerId = -1;
    QPixmap m_cursorCache;
    double m_cursorRatio = 0;
    // Where a left press that may become a drag went down.
    std::optional<QPoint> m_pressPos;
    bool m_dragging = false;
    bool m_disposeAfterDrag = false;

    QWidget *m_mainWid = nullptr;
    VoiceSeedImageWidget *m_imageWid = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_tagLabel = nullptr;
    QFrame *m_likeBtnFrame = nullptr;
    QPushButton *m_rightBtn = nullptr;
    QWidget *m_mask = nullptr;
};
