/*
 * Lays out one item per avatar id in a single wide grid, page beside page, and passes the items'
 * picks on. It does not scroll itself: each wheel event becomes a request for one page step, which
 * the owner of the scroll bar carries out.
 */
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuContentWidget.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenuItemWidget.h"

MSThumbnailMenuContentWidget::MSThumbnailMenuContentWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("#AMCWMainWid { background-color: #1A1B1F; }"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("AMCWMainWid"));
    main->setAttribute(Qt::WA_StyledBackground);
    root->addWidget(main);
    m_grid = new QGridLayout(main);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(9);
    // This comes after the spacings are set, because the width is computed from the grid's
    // horizontal spacing.
    initMenuItem();
}

void MSThumbnailMenuContentWidget::initMenuItem()
{
    const QList<int> ids = MixSinger::allHeadId();
    int columns = 0;
    for (int k = 0; k < ids.size(); ++k) {
        const int page = k / kPageSize;
        const int place = k % kPageSize;
        const int row = place / kColumnsPerPage;
        // Each page fills row by row and starts four columns after the previous one. Index 21 is
        // place 5 of page 1, so it lands in row 1, column 4 + 1 = 5.
        const int column = kColumnsPerPage * page + place % kColumnsPerPage;
        auto *item = new MSThumbnailMenuItemWidget(ids.at(k), this);
        connect(item, &MSThumbnailMenuItemWidget::avatarSelected, this,
            &MSThumbnailMenuContentWidget::avatarSelected);
        m_grid->addWidget(item, row, column);
        columns = column + 1;
    }
    const int step = MSThumbnailMenuItemWidget::kSide + m_grid->horizontalSpacing();
    // The last column has no gap after it, so one spacing is taken off: 12 columns give 12 * 64 -
    // 10 = 758. With no avatars the width is 0, not negative.
    setFixedSize(columns > 0 ? columns * step - m_grid->horizontalSpacing() : 0, kGridHeight);
}

void MSThumbnailMenuContentWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.isNull()) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const int decisive = delta.y() != 0 ? delta.y() : delta.x();
    // Only the sign counts, so a strong wheel turn still moves one page per event. The vertical
    // part wins when both are present: (0, -120) asks for +256, and (-120, 30) for -256.
    emit scrollPage(decisive < 0 ? getPageStep() : -getPageStep());
}
