/*
 * Shows one picture as a tile and owns a private copy of it on disk. A path reaches setPicFile
 * from the owner or from a drop on the tile, is checked for size and content, and is copied under
 * a fresh name before the old copy is given up. m_picFile is the path of the copy the tile
 * currently holds, and the remove button deletes that file before it tells the owner.
 */
#include "Feature/Feedback/Widgets/FBPicShowWidget.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QImage/CappedImageReader.h"
#include "Component/DataManagement/FileManager.h"

namespace {

const char kStyle[] = R"(
#FBPicShowWidgetMainWidget { background-color: rgba(255, 255, 255, 1); border-radius: 2px; }
#FBPicShowRmBtn { border: none; image: url(:/res/Feature/Feedback/feedback_file_remove.svg); }
#FBPicShowRmBtn:pressed { image: url(:/res/Feature/Feedback/feedback_file_remove_pressed.svg); }
)";

// Screenshots of the largest displays (8K) fit; a header promising more is refused before
// anything is decoded.
CappedImageReader::Limits pictureLimits()
{
    CappedImageReader::Limits limits;
    limits.maxBytes = FBPicShowWidget::k_maxPicFileSize;
    limits.maxSide = 8192;
    // An 8K screen of 7680 × 4320 has 33,177,600 pixels and passes; 8192 × 8192 keeps within the
    // side limit but has 67,108,864 and does not.
    limits.maxPixels = 40LL * 1000 * 1000;
    return limits;
}

} // namespace

FBPicShowWidget::FBPicShowWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setAcceptDrops(true);
    resize(150, 150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("FBPicShowWidgetMainWidget"));
    layout->addWidget(m_mainWidget);

    m_picLabel = new QLabel(m_mainWidget);
    m_picLabel->setObjectName(QStringLiteral("FBPicShowLabel"));
    m_picLabel->setGeometry(1, 1, 150, 150);
    m_picLabel->setAlignment(Qt::AlignCenter);

    m_removeButton = new QPushButton(m_mainWidget);
    m_removeButton->setObjectName(QStringLiteral("FBPicShowRmBtn"));
    m_removeButton->setFixedSize(20, 20);
    m_removeButton->move(130, 0);
    m_removeButton->setFocusPolicy(Qt::ClickFocus);
    m_removeButton->hide();

    setStyleSheet(QLatin1String(kStyle));
    // m_picFile is emptied before the signal, so a listener asking for the path no longer gets
    // that of the deleted copy.
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        if (!m_picFile.isEmpty())
            QFile::remove(m_picFile);
        m_picFile.clear();
        emit FBPicRemoved();
    });
}

bool FBPicShowWidget::setPicFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (QFileInfo(path).size() > k_maxPicFileSize) {
        emit FBPicFileSizeDa();
        return false;
    }
    // Decoded before anything is copied, so a file that is no picture leaves nothing in the
    // folder.
    const QPixmap pixmap = QPixmap::fromImage(CappedImageReader::read(path, pictureLimits()));
    if (pixmap.isNull())
        return false;

    const QString folder = FileManager::getFeedbackFolderPath();
    FileManager::makeSureFolderExists(folder);
    // Seconds alone would give two pictures added at once the same name.
    const QString name = QStringLiteral("%1%2_fb.%3")
                             .arg(QDateTimeHelper::timeStampInSeconds())
                             .arg(QRandomGenerator::global()->generate())
                             .arg(PathHelper::pathExtension(path));
    const QString copy = PathHelper::appendComponent(folder, name);
    // QFile::copy does not overwrite: an existing file of that name makes it fail.
    if (copy.isEmpty() || !QFile::copy(path, copy)) {
        QOV_LOG_WARN << "cp PICFILE failed." << copy;
        return false;
    }
    // The copy starts with the permissions of its source, so a read-only or widely readable
    // picture would otherwise stay that way.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    m_picLabel->setPixmap(pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // A replaced picture's copy would otherwise be packed with the report as well.
    if (!m_picFile.isEmpty())
        QFile::remove(m_picFile);
    // Changed only after the new copy exists, so a failure above leaves the old picture and path
    // in place.
    m_picFile = copy;
    return true;
}

QString FBPicShowWidget::getPicFile() const
{
    return m_picFile;
}

void FBPicShowWidget::enterEvent(QEnterEvent *event)
{
    m_removeButton->show();
    QWidget::enterEvent(event);
}

void FBPicShowWidget::leaveEvent(QEvent *event)
{
    m_removeButton->hide();
    QWidget::leaveEvent(event);
}

void FBPicShowWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves a 1 px rim around the picture: a 52 px tile gets a 50 × 50 label, and the button
    // moves to x = 32.
    m_picLabel->resize(width() - 2, height() - 2);
    m_removeButton->move(width() - m_removeButton->width(), 0);
}

void FBPicShowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Keeps the area from taking the click for a request to choose files.
    event->accept();
}

void FBPicShowWidget::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void FBPicShowWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list"))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QList<QUrl> urls = data->urls();
    // Replaces this tile's picture with the first file alone, so the owner's count stays as it is.
    // A non-local URL gives an empty path, which setPicFile refuses at once.
    if (!urls.isEmpty())
        setPicFile(urls.first().toLocalFile());
}
