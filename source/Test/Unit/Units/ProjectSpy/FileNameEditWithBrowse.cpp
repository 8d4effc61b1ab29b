#include "Test/Unit/Units/ProjectSpy/FileNameEditWithBrowse.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <memory>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"

FileNameEditWithBrowse::FileNameEditWithBrowse(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FileNameEditWithBrowse"));
    resize(446, 33);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_fileNameEdit = new QLineEdit(this);
    m_fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    layout->addWidget(m_fileNameEdit);
    m_browseButton = new QPushButton(this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setFlat(false);
    m_browseButton->setStyleSheet(QString());
    layout->addWidget(m_browseButton);
    retranslate();

    connect(m_browseButton, &QPushButton::clicked, this, &FileNameEditWithBrowse::browse);
    setAcceptDrops(true);
}

FileNameEditWithBrowse::~FileNameEditWithBrowse() = default;

QStringList FileNameEditWithBrowse::splitNames() const
{
    return m_fileNameEdit->text().split(m_separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
}

QString FileNameEditWithBrowse::fileName() const
{
    if (!m_multipleMode)
        return processFileName(m_fileNameEdit->text());
    const QStringList names = splitNames();
    return names.isEmpty() ? QString() : processFileName(names.first());
}

void FileNameEditWithBrowse::setFileName(const QString &fileName)
{
    m_fileNameEdit->setText(fileName);
}

QStringList FileNameEditWithBrowse::fileNames() const
{
    A_ASSERT(m_multipleMode);
    return splitNames();
}

void FileNameEditWithBrowse::setFileNames(const QStringList &fileNames)
{
    m_fileNameEdit->setText(fileNames.join(m_separator));
}

QString FileNameEditWithBrowse::processFileName(const QString &fileName)
{
    for (const QLatin1Char quote : {QLatin1Char('"'), QLatin1Char('\'')}) {
        // A lone quote both begins and ends the text: nothing is left between.
        if (fileName.startsWith(quote) && fileName.endsWith(quote))
            return fileName.size() < 2 ? QString() : fileName.mid(1, fileName.size() - 2);
    }
    return fileName;
}

void FileNameEditWithBrowse::setParameters(const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    m_caption = caption;
    m_dir = dir;
    m_filter = filter;
    m_selectedFilter = selectedFilter;
    m_options = options;
}

void FileNameEditWithBrowse::browse()
{
    switch (m_purpose) {
    case Open:
        openFilePathBrowse();
        break;
    case Save:
        saveFilePathBrowse();
        break;
    }
}

void FileNameEditWithBrowse::openFilePathBrowse()
{
    if (m_multipleMode) {
        FileDialogs::openFiles(
            this, m_caption, m_dir, m_filter, this,
            [this](const QStringList &paths) {
                if (paths.isEmpty())
                    return;
                m_fileNameEdit->setText(paths.join(m_separator));
                Q_EMIT browseTriggered();
            },
            m_selectedFilter, m_options);
        return;
    }
    // The single-file run reports its end also when cancelled, so that callers can react to
    // the dialog having closed. Shared: a real dialog answers after this function returned.
    const auto answered = std::make_shared<bool>(false);
    FileDialogs::open(
        this, FileDialogs::Mode::Open, m_caption, m_dir, m_filter, this,
        [this, answered](const QString &path) {
            *answered = true;
            if (!path.isEmpty())
                m_fileNameEdit->setText(path);
            Q_EMIT browseTriggered();
        },
        m_selectedFilter, m_options);
    // A dialog still open reports later: a choice through the callback above, a cancel here.
    const QList<QFileDialog *> dialogs
        = findChildren<QFileDialog *>(QString(), Qt::FindDirectChildrenOnly);
    QFileDialog *running = nullptr;
    for (QFileDialog *dialog : dialogs)
        if (dialog->isVisible())
            running = dialog;
    if (running) {
        connect(running, &QDialog::rejected, this, &FileNameEditWithBrowse::browseTriggered);
        return;
    }
    if (!*answered)
        Q_EMIT browseTriggered();
}

void FileNameEditWithBrowse::saveFilePathBrowse()
{
    A_ASSERT(!m_multipleMode);
    const QString path = FileDialogs::getSaveFileName(
        this, m_caption, m_dir, m_filter, m_selectedFilter, m_options);
    if (path.isEmpty())
        return;
    m_fileNameEdit->setText(path);
    Q_EMIT browseTriggered();
}

void FileNameEditWithBrowse::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void FileNameEditWithBrowse::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls()) {
        event->ignore();
        return;
    }
    const QList<QUrl> urls = data->urls();
    if (m_multipleMode) {
        QStringList paths;
        paths.reserve(urls.size());
        for (const QUrl &url : urls)
            paths << url.toLocalFile();
        m_fileNameEdit->setText(paths.join(m_separator));
    } else {
        m_fileNameEdit->setText(urls.isEmpty() ? QString() : urls.first().toLocalFile());
    }
    Q_EMIT dropTriggered();
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void FileNameEditWithBrowse::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FileNameEditWithBrowse::retranslate()
{
    m_browseButton->setText(tr("Browse"));
}

FileNameEditWithOpenBrowse::FileNameEditWithOpenBrowse(QWidget *parent)
    : FileNameEditWithBrowse(parent)
{
    setPurpose(Open);
}

FileNameEditWithSaveBrowse::FileNameEditWithSaveBrowse(QWidget *parent)
    : FileNameEditWithBrowse(parent)
{
    setPurpose(Save);
}
