/*
 * Builds one row of the list and turns mouse input into signals and a drag. A press only records
 * its position; a move far enough from it enters startDrag, which stays in QDrag::exec until the
 * drag ends. During that time m_dragging makes dispose put off the deletion. While the mask is on,
 * dragging and double clicks are off, and eventFilter hands presses over the favourite button to
 * that button.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListItemWidget.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedImageWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "Platform/FramelessHelper/WindowComposition.h"

namespace {
const char *const kLikeGray
    = ":/res/Feature/Create/Assemble/TrackConfig/ms_voice_seed_like_gray.svg";
const char *const kLikeWhite
    = ":/res/Feature/Create/Assemble/TrackConfig/ms_voice_seed_like_white.svg";
// Leaves 52 px for the picture between the 1 px borders at top and bottom.
constexpr int kRowHeight = 54;
} // namespace

VoiceSeedListItemWidget::VoiceSeedListItemWidget(QWidget *parent)
    : QWidget(parent)
{
    // A click has to give the row focus, or focusInEvent would not run.
    setFocusPolicy(Qt::ClickFocus);
    setFixedHeight(kRowHeight);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_mainWid = new QWidget(this);
    m_mainWid->setObjectName(QStringLiteral("vswMainWid"));
    m_mainWid->setAttribute(Qt::WA_StyledBackground);
    m_mainWid->setStyleSheet(QStringLiteral(
        "#vswMainWid{background-color: #292C32; border: 1px solid #343740; border-radius: 4px;}"));
    outer->addWidget(m_mainWid);

    auto *row = new QHBoxLayout(m_mainWid);
    // The left margin of 1 keeps the picture off the frame's border.
    row->setContentsMargins(1, 0, 20, 0);
    row->setSpacing(0);

    m_imageWid = new VoiceSeedImageWidget(m_mainWid);
    m_imageWid->setObjectName(QStringLiteral("seedImageWid"));
    m_imageWid->setFixedSize(52, 52);
    row->addWidget(m_imageWid);
    row->addItem(new QSpacerItem(14, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto *labelFrame = new QFrame(m_mainWid);
    labelFrame->setObjectName(QStringLiteral("labelFrame"));
    labelFrame->setFrameShape(QFrame::NoFrame);
    auto *labels = new QVBoxLayout(labelFrame);
    labels->setContentsMargins(0, 10, 0, 11);
    labels->setSpacing(0);
    m_nameLabel = new QLabel(labelFrame);
    m_nameLabel->setObjectName(QStringLiteral("seedNameLabel"));
    m_nameLabel->setStyleSheet(QStringLiteral("#seedNameLabel{font-weight: 510; font-size: 13px; "
                                              "line-height: 16px; color: #FFFFFF;}"));
    labels->addWidget(m_nameLabel);
    m_tagLabel = new QLabel(labelFrame);
    m_tagLabel->setObjectName(QStringLiteral("seedTagLabel"));
    // Qt reads eight-digit colours as alpha first, so 80 makes this white about half transparent.
    m_tagLabel->setStyleSheet(QStringLiteral("#seedTagLabel{font-weight: 400; font-size: 11px; "
                                             "line-height: 13px; color: #80FFFFFF;}"));
    labels->addWidget(m_tagLabel);
    row->addWidget(labelFrame);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_likeBtnFrame = new QFrame(m_mainWid);
    m_likeBtnFrame->setObjectName(QStringLiteral("likeBtnFrame"));
    m_likeBtnFrame->setFrameShape(QFrame::NoFrame);
    auto *likeLayout = new QHBoxLayout(m_likeBtnFrame);
    likeLayout->setContentsMargins(0, 0, 0, 0);
    m_rightBtn = new QPushButton(m_likeBtnFrame);
    m_rightBtn->setObjectName(QStringLiteral("rightBtn"));
    m_rightBtn->setCheckable(true);
    m_rightBtn->setFixedSize(24, 24);
    m_rightBtn->setStyleSheet(
        QStringLiteral("#rightBtn{border: none; background: transparent; image: url(%1);}"
                       "#rightBtn:checked{image: url(%2);}")
            .arg(QString::fromLatin1(kLikeGray), QString::fromLatin1(kLikeWhite)));
    likeLayout->addWidget(m_rightBtn);
    row->addWidget(m_likeBtnFrame);
    // Connected to clicked and not toggled: setChecked emits only toggled, so setSeedCollected
    // does not come back as a user's choice.
    connect(m_rightBtn, &QPushButton::clicked, this, &VoiceSeedListItemWidget::collectBtnClicked);

    // A child of the row that is in no layout, so its geometry is set by hand in setSeedMask and
    // resizeEvent.
    m_mask = new QWidget(this);
    m_mask->setObjectName(QStringLiteral("maskWid"));
    m_mask->setAttribute(Qt::WA_StyledBackground);
    m_mask->setStyleSheet(QStringLiteral("background-color: #B323252A;"));
    m_mask->hide();
    // The mask lies over the whole row and gets the presses first; the filter lets the row look at
    // them.
    m_mask->installEventFilter(this);
}

void VoiceSeedListItemWidget::setSeedImg(const QImage &image)
{
    m_imageWid->setSeedImg(image);
    // The drag cursor shows both image and name, so either setter has to rebuild it. The tags are
    // not part of it.
    generateCursorCache();
}

QImage VoiceSeedListItemWidget::getSeedImg() const
{
    return m_imageWid->getSeedImg();
}

void VoiceSeedListItemWidget::setSeedName(const QString &name)
{
    m_nameLabel->setText(name);
    generateCursorCache();
}

void VoiceSeedListItemWidget::setSeedTags(const QList<QString> &tags)
{
    m_tagLabel->setText(tagLine(tags));
}

QString VoiceSeedListItemWidget::tagLine(const QList<QString> &tags)
{
    // Without this an empty list would show a lone "#". The tags "pop" and "soft" give "#pop
    // #soft".
    if (tags.isEmpty())
        return QString();
    return QStringLiteral("#") + tags.join(QStringLiteral(" #"));
}

void VoiceSeedListItemWidget::setSeedCollected(bool collected)
{
    m_rightBtn->setChecked(collected);
}

void VoiceSeedListItemWidget::setSeedMask(bool on)
{
    if (on) {
        // The size is taken here because resizeEvent leaves a hidden mask alone.
        m_mask->setGeometry(rect());
        m_mask->raise();
    }
    m_mask->setVisible(on);
}

bool VoiceSeedListItemWidget::isMaskOn() const
{
    // Asks relative to the row, so the answer stays right while the row or the list around it is
    // hidden, as when the list is folded.
    return m_mask->isVisibleTo(this);
}

void VoiceSeedListItemWidget::generateCursorCache()
{
    // Remembered so that startDrag can tell when the row has moved to a screen with another ratio.
    m_cursorRatio = devicePixelRatioF();
    m_cursorCache
        = PaintUtils::generateSingerItemCursor(getSeedImg(), m_nameLabel->text(), m_cursorRatio);
}

void VoiceSeedListItemWidget::dispose()
{
    // The caller must not use the row after this call. During a drag startDrag is still on the
    // stack in its nested event loop, so deleting here would pull the object from under it; the
    // row is hidden and startDrag deletes it at the end.
    if (!m_dragging) {
        delete this;
        return;
    }
    hide();
    m_disposeAfterDrag = true;
}

bool VoiceSeedListItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The favourite stays reachable through the mask.
    if (watched == m_mask && event->type() == QEvent::MouseButtonPress && isMaskOn()) {
        // The mask starts at the row's origin, so its local position can be compared with an area
        // mapped to the row.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QRect likeArea(m_likeBtnFrame->mapTo(this, QPoint(0, 0)), m_likeBtnFrame->size());
        // click() toggles the button and emits clicked, so collectBtnClicked goes out as for a
        // direct press.
        if (likeArea.contains(pos))
            m_rightBtn->click();
    }
    // The press is not consumed; if it travels on to the row, mousePressEvent ignores it because
    // the mask is on.
    return QWidget::eventFilter(watched, event);
}

void VoiceSeedListItemWidget::mousePressEvent(QMouseEvent *event)
{
    // Drops a position left by an earlier press, so that a press refused below cannot lead to a
    // drag.
    m_pressPos.reset();
    if (!(event->buttons() & Qt::LeftButton) || isMaskOn()) {
        event->ignore();
        return;
    }
    // The drag waits for a move: run here it would swallow the second press of a double
    // click.
    m_pressPos = event->position().toPoint();
    event->accept();
}

void VoiceSeedListItemWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPos || !(event->buttons() & Qt::LeftButton) || isMaskOn()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - *m_pressPos;
    // Counts horizontal plus vertical distance: with a start distance of 10, a move by (6, 3) is 9
    // and waits, one by (6, 4) starts the drag.
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // Copied before the reset, which empties the optional. With it empty, later moves of the same
    // press cannot start a second drag.
    const QPoint hotSpot = *m_pressPos;
    m_pressPos.reset();
    startDrag(hotSpot);
}

void VoiceSeedListItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressPos.reset();
    QWidget::mouseReleaseEvent(event);
}

void VoiceSeedListItemWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here and not to mousePressEvent; with no
    // position stored, holding and moving after it does not drag.
    m_pressPos.reset();
    if (event->button() == Qt::LeftButton && !isMaskOn())
        emit voiceSeedDblClk(m_seedCode);
}

void VoiceSeedListItemWidget::startDrag(const QPoint &hotSpot)
{
    // Set before the signal, so a receiver that disposes of the row already gets the delayed
    // deletion.
    m_dragging = true;
    emit seedDragging(true);

    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    // The seed code and router id go into the payload now, so a drop target needs no access to
    // this row.
    data->setData(
        QString::fromLatin1(kVoiceSeedMimeFormat), writeVoiceSeedPayload(m_seedCode, m_routerId));
    // The drag takes ownership of the mime data.
    drag->setMimeData(data);

    if (devicePixelRatioF() != m_cursorRatio)
        generateCursorCache();
    FramelessHelper::WindowComposition::setInvisibleDragImage(drag, size(), 1.0, hotSpot);
    // Move is the only action offered to exec, so this picture shows over targets that accept the
    // seed and the forbidden one below shows elsewhere.
    drag->setDragCursor(m_cursorCache, Qt::MoveAction);
    const QCursor forbidden
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Forbidden, this);
    drag->setDragCursor(
        QPixmapHelper::croppedPixmap(forbidden.pixmap(), QPointF(forbidden.hotSpot())),
        Qt::IgnoreAction);

    // Runs an event loop of its own: a drop can reload the list and call dispose on this row
    // before exec returns.
    drag->exec(Qt::MoveAction);

    m_dragging = false;
    emit seedDragging(false);
    drag->deleteLater();
    // deleteLater and not delete, because the mouse move handler that called this function has yet
    // to return.
    if (m_disposeAfterDrag)
        deleteLater();
}

void VoiceSeedListItemWidget::focusInEvent(QFocusEvent *event)
{
    // Editing keys pressed over the list must not reach the editors.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::None);
    QWidget::focusInEvent(event);
}

void VoiceSeedListItemWidget::resizeEvent(QResizeEvent *event)
{
    // A hidden mask is skipped; setSeedMask sizes it when it is turned on.
    if (isMaskOn())
        m_mask->setGeometry(rect());
    QWidget::resizeEvent(event);
}
