/*
 * Manages a row of picture tiles that is fed by a file dialog or a drop. Both ways in meet in
 * handlePicFileSelected, which creates the tiles; a tile's remove signal comes back to
 * handlePicFileRemoved. m_picCount counts picture tiles without the add tile and doubles as the
 * insert position, so it has to change together with the row. The hint text stands in for the row
 * when there are no pictures.
 */
#include "Feature/Feedback/Widgets/FBPicShowArea.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Feature/Feedback/Widgets/FBFileSelectWidget.h"
#include "Feature/Feedback/Widgets/FBPicShowWidget.h"

namespace {

constexpr int kTileSide = 52;

const char kStyle[] = R"(
#FBPicShowAreaMainWidget { background-color: rgba(41, 44, 50, 1); border-radius: 4px; }
#FBPicShowAreaLabel { font-weight: 400; font-size: 13px; line-height: 18px;
  color: rgba(255, 255, 255, 0.3); }
#FBPicShowAreaLabel[st="pressed"] { color: #80FFFFFF; }
)";

// Tiles can go while a signal of theirs (or of a child) is still being delivered.
void discard(QHBoxLayout *layout, QWidget *widget)
{
    // Out of the layout at once, so indexOf and the loops over the row no longer find the tile,
    // while the hidden object lives on until the event loop deletes it.
    layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace

FBPicShowArea::FBPicShowArea(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    resize(402, 224);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("FBPicShowAreaMainWidget"));
    layout->addWidget(m_mainWidget);

    m_hintLabel = new QLabel(tr("点击添加或拖拽图片到此处"), m_mainWidget);
    m_hintLabel->setObjectName(QStringLiteral("FBPicShowAreaLabel"));
    m_hintLabel->setGeometry(120, 100, 156, 18);
    m_hintLabel->setMinimumSize(156, 18);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setProperty("st", QString());

    m_dropAreaWidget = new QWidget(m_mainWidget);
    m_dropAreaWidget->setObjectName(QStringLiteral("dropAreaWidget"));
    m_dropAreaWidget->setGeometry(0, 0, 321, 81);
    auto *row = new QHBoxLayout(m_dropAreaWidget);
    row->setSpacing(10);
    row->setContentsMargins(8, 8, 8, 8);
    // Stays last in the row and takes the spare width, which pushes the tiles to the left.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setStyleSheet(QLatin1String(kStyle));
    m_hintLabel->ensurePolished();
    m_hintLabel->adjustSize();

    connect(this, &FBPicShowArea::FBFileSelected, this, &FBPicShowArea::handlePicFileSelected);
}

FBPicShowArea::~FBPicShowArea()
{
    // Passes false so that no listener is called during teardown. The child widgets still exist
    // here, since QWidget deletes them after this body.
    clearShowArea(false);
}

QHBoxLayout *FBPicShowArea::tileLayout() const
{
    return qobject_cast<QHBoxLayout *>(m_dropAreaWidget->layout());
}

void FBPicShowArea::insertAddTile(int position)
{
    m_addTile = new FBFileSelectWidget(nullptr);
    connect(m_addTile, &FBFileSelectWidget::FBFileSelectBtnClicked, this,
        &FBPicShowArea::handlePicFileSelectBtnClicked);
    m_addTile->setFixedSize(kTileSide, kTileSide);
    tileLayout()->insertWidget(position, m_addTile);
}

void FBPicShowArea::removeAddTile()
{
    if (!m_addTile)
        return;
    discard(tileLayout(), m_addTile);
    m_addTile = nullptr;
}

void FBPicShowArea::handlePicFileSelected(const QStringList &files)
{
    QHBoxLayout *row = tileLayout();
    if (!row || files.isEmpty())
        return;
    if (m_picCount == 0) {
        // The add tile goes in first and pictures are then inserted in front of it: [add], [p0,
        // add], [p0, p1, add].
        insertAddTile(0);
        m_hintLabel->hide();
    }
    if (m_picCount >= k_maxPicCount)
        return;

    // With 2 pictures shown and 3 files given, n is min(1, 3) = 1 and just the first path is
    // tried.
    const int n = std::min(k_maxPicCount - m_picCount, int(files.size()));
    for (int i = 0; i < n; ++i) {
        auto *tile = new FBPicShowWidget(nullptr);
        // Connected before setPicFile, which can emit FBPicFileSizeDa while it runs.
        connect(tile, &FBPicShowWidget::FBPicFileSizeDa, this, &FBPicShowArea::FBPicFileSizeDa);
        connect(tile, &FBPicShowWidget::FBPicRemoved, this, &FBPicShowArea::handlePicFileRemoved);
        if (!tile->setPicFile(files.at(i))) {
            // A refused tile was not yet put in the layout or counted, so it can be deleted
            // directly.
            delete tile;
            continue;
        }
        tile->setFixedSize(kTileSide, kTileSide);
        row->insertWidget(m_picCount, tile);
        ++m_picCount;
    }

    // No file was accepted: the add tile put in above goes again and the hint returns, without a
    // signal because the count is still 0.
    if (m_picCount == 0) {
        removeAddTile();
        m_hintLabel->show();
        return;
    }
    if (m_picCount == k_maxPicCount)
        removeAddTile();
    emit screenShotFilesChanged(m_picCount);
}

void FBPicShowArea::handlePicFileRemoved()
{
    auto *tile = qobject_cast<FBPicShowWidget *>(sender());
    QHBoxLayout *row = tileLayout();
    // A removed tile lives on until the event loop deletes it; a second signal from it finds it
    // gone from the row and must not lower the count again.
    if (!tile || !row || row->indexOf(tile) < 0)
        return;
    discard(row, tile);
    --m_picCount;
    emit screenShotFilesChanged(m_picCount);
    // The step from 3 to 2 pictures brings the add tile back, at index 2 behind the remaining
    // pictures; at lower counts it is there already.
    if (m_picCount == k_maxPicCount - 1 && !m_addTile)
        insertAddTile(m_picCount);
    if (m_picCount == 0) {
        removeAddTile();
        m_hintLabel->show();
    }
}

void FBPicShowArea::handlePicFileSelectBtnClicked()
{
    if (!tileLayout() || m_picCount >= k_maxPicCount)
        return;
    FileDialogs::openFiles(this, tr("选择图片"), QDir::homePath(),
        QStringLiteral("Images (*.png *jpeg *.xpm *.jpg)"), this, [this](const QStringList &paths) {
            // The dialog's closing can leave the feedback window behind another one.
            if (Navigator *navigator = Navigator::instance())
                navigator->bringUpTopWidget();
            if (!paths.isEmpty())
                emit FBFileSelected(paths.mid(0, k_maxPicCount));
        });
}

void FBPicShowArea::clearShowArea(bool notify)
{
    QHBoxLayout *row = tileLayout();
    if (!row)
        return;
    removeAddTile();
    // Runs backwards, because discard takes the item out of the row and shifts those after it.
    for (int i = row->count() - 1; i >= 0; --i) {
        auto *tile = qobject_cast<FBPicShowWidget *>(row->itemAt(i)->widget());
        if (!tile)
            continue;
        if (!tile->getPicFile().isEmpty())
            QFile::remove(tile->getPicFile());
        discard(row, tile);
    }
    m_hintLabel->show();
    if (notify)
        emit screenShotFilesChanged(0);
    m_picCount = 0;
}

QStringList FBPicShowArea::getPicFiles() const
{
    QStringList files;
    QHBoxLayout *row = tileLayout();
    if (!row)
        return files;
    for (int i = 0; i < row->count(); ++i) {
        auto *tile = qobject_cast<FBPicShowWidget *>(row->itemAt(i)->widget());
        if (tile && !tile->getPicFile().isEmpty())
            files << tile->getPicFile();
    }
    return files;
}

void FBPicShowArea::setHintPressed(bool pressed)
{
    // A changed property does not restyle a widget by itself, so the "pressed" rule in kStyle
    // needs the style update that follows.
    m_hintLabel->setProperty("st", pressed ? QStringLiteral("pressed") : QString());
    QStyleHelper::updateStyle(m_hintLabel, m_hintLabel);
}

void FBPicShowArea::mousePressEvent(QMouseEvent *event)
{
    setHintPressed(true);
    QWidget::mousePressEvent(event);
}

void FBPicShowArea::mouseReleaseEvent(QMouseEvent *event)
{
    setHintPressed(false);
    handlePicFileSelectBtnClicked();
    event->accept();
}

void FBPicShowArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A translation may run wider than the area: it wraps, still centred, rather than being cut.
    constexpr int kHintSideMargin = 8;
    // At a width of 250 the room is max(156, 250 - 16) = 234. A text 170 wide stays on one line at
    // x = 40; one 300 wide wraps at 234, gets the height that needs and starts at x = 8.
    const int room = std::max(m_hintLabel->minimumWidth(), width() - 2 * kHintSideMargin);
    m_hintLabel->setWordWrap(false);
    const QSize oneLine = m_hintLabel->sizeHint();
    m_hintLabel->setWordWrap(oneLine.width() > room);
    const int hintWidth = std::min(oneLine.width(), room);
    m_hintLabel->resize(hintWidth,
        m_hintLabel->wordWrap() ? m_hintLabel->heightForWidth(hintWidth) : oneLine.height());
    m_hintLabel->move((width() - m_hintLabel->width()) / 2, (height() - m_hintLabel->height()) / 2);
    m_dropAreaWidget->resize(size());
}

void FBPicShowArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (!tileLayout())
        return;
    if (m_picCount < k_maxPicCount) {
        event->acceptProposedAction();
        return;
    }
    // A full row offers no drop action, yet accepts the event so that it is not passed on to a
    // parent widget.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void FBPicShowArea::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list"))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QStringList paths;
    const QList<QUrl> urls = data->urls();
    // A URL that is not a local file gives an empty path, which setPicFile refuses.
    for (int i = 0; i < urls.size() && i < k_maxPicCount; ++i)
        paths << urls.at(i).toLocalFile();
    handlePicFileSelected(paths);
}
