/*
 * Asks the user for files through Qt's own dialogs, or through a single process-wide answerer
 * function when one is set. Each entry point checks the answerer first; if it is set, the call is
 * packed into a Request, and the Answer drives the same callback and filter write-back as a real
 * dialog, but before the call returns. Otherwise getSaveFileName blocks, while open and openFiles
 * set up a self-deleting dialog and report through its signals.
 */
#include "Base/UIKit/FileDialog/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// A function-local static, built on first use, so it exists however early setAnswerer is called.
// Empty means that real dialogs are shown.
FileDialogs::Answerer &answerer()
{
    static FileDialogs::Answerer instance;
    return instance;
}

FileDialogs::Request request(FileDialogs::Mode mode, const QString &caption, const QString &path,
    const QString &filter, const QString *selectedFilter, QFileDialog::Options options)
{
    return {mode, caption, path, filter, selectedFilter ? *selectedFilter : QString(), options};
}

// What an accepted dialog reports when the user left the filters alone: the asked one where
// the list has it, else the first.
QString filterShownFirst(const FileDialogs::Request &asked)
{
    // With "Images (*.png);;All (*)" and no asked filter, the result is "Images (*.png)". Skipping
    // empty parts keeps an empty asked filter from matching, and value(0) gives an empty string
    // when there are no filters.
    const QStringList filters = asked.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (filters.contains(asked.selectedFilter))
        return asked.selectedFilter;
    return filters.value(0);
}

// An empty path means cancelled, so the caller's filter stays as it was.
void keepAnsweredFilter(
    const FileDialogs::Request &asked, const FileDialogs::Answer &answer, QString *selectedFilter)
{
    if (!selectedFilter || answer.path.isEmpty())
        return;
    *selectedFilter
        = answer.selectedFilter.isEmpty() ? filterShownFirst(asked) : answer.selectedFilter;
}

QFileDialog *newDialog(QWidget *parent, const QString &caption, const QString &filter,
    const QString *selectedFilter, QFileDialog::Options options)
{
    auto *dialog = new QFileDialog(parent, caption, QString(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The options come before the other settings because Qt wants DontUseNativeDialog set before a
    // dialog's properties change. It is added to the caller's options, so they cannot bring the
    // native dialog back.
    dialog->setOptions(options | QFileDialog::DontUseNativeDialog);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog->selectNameFilter(*selectedFilter);
    return dialog;
}

} // namespace

void FileDialogs::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}

QString FileDialogs::getSaveFileName(QWidget *parent, const QString &caption,
    const QString &proposed, const QString &filter, QString *selectedFilter,
    QFileDialog::Options options)
{
    if (const Answerer &answer = answerer()) {
        const Request asked
            = request(Mode::Save, caption, proposed, filter, selectedFilter, options);
        const Answer answered = answer(asked);
        keepAnsweredFilter(asked, answered, selectedFilter);
        return answered.path;
    }
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter, selectedFilter,
        options | QFileDialog::DontUseNativeDialog);
}

void FileDialogs::open(QWidget *parent, Mode mode, const QString &caption, const QString &path,
    const QString &filter, QObject *context, std::function<void(const QString &path)> onSelected,
    QString *selectedFilter, QFileDialog::Options options)
{
    if (const Answerer &answer = answerer()) {
        const Request asked = request(mode, caption, path, filter, selectedFilter, options);
        const Answer answered = answer(asked);
        // Without a context nothing is reported and the filter is not written, just as the real
        // dialog below gets no connection then.
        if (answered.path.isEmpty() || !context)
            return;
        keepAnsweredFilter(asked, answered, selectedFilter);
        if (onSelected)
            onSelected(answered.path);
        return;
    }
    QFileDialog *dialog = newDialog(parent, caption, filter, selectedFilter, options);
    if (mode == Mode::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // "/home/a/b.txt" opens in "/home/a" with "b.txt" proposed. A relative path such as
        // "sub/b.txt" gives only its file name and leaves the dialog's start folder alone.
        const QFileInfo proposed(path);
        if (!path.isEmpty() && proposed.isAbsolute())
            dialog->setDirectory(proposed.absolutePath());
        dialog->selectFile(proposed.fileName());
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        if (!path.isEmpty())
            dialog->setDirectory(path);
    }
    if (context && (onSelected || selectedFilter)) {
        // fileSelected is not emitted on cancel, which is why onSelected stays silent then. The
        // filter is written first so that the callback can already read it.
        QObject::connect(dialog, &QFileDialog::fileSelected, context,
            [dialog, selectedFilter, onSelected = std::move(onSelected)](const QString &chosen) {
                if (selectedFilter)
                    *selectedFilter = dialog->selectedNameFilter();
                if (onSelected)
                    onSelected(chosen);
            });
    }
    dialog->open();
}

void FileDialogs::openFiles(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, QObject *context, std::function<void(const QStringList &paths)> onClosed,
    QString *selectedFilter, QFileDialog::Options options)
{
    if (const Answerer &answer = answerer()) {
        const Request asked
            = request(Mode::OpenFiles, caption, folder, filter, selectedFilter, options);
        const Answer answered = answer(asked);
        if (!context)
            return;
        keepAnsweredFilter(asked, answered, selectedFilter);
        // "a\nb" becomes two paths; the empty path of a cancelled answer becomes an empty list, so
        // onClosed still runs.
        if (onClosed)
            onClosed(answered.path.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        return;
    }
    QFileDialog *dialog = newDialog(parent, caption, filter, selectedFilter, options);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    if (context && (onClosed || selectedFilter)) {
        // Listens to finished because it is also emitted on cancel, when onClosed must run too.
        QObject::connect(dialog, &QDialog::finished, context,
            [dialog, selectedFilter, onClosed = std::move(onClosed)](int result) {
                const bool accepted = result == QDialog::Accepted;
                if (accepted && selectedFilter)
                    *selectedFilter = dialog->selectedNameFilter();
                // The result decides, not the selection: a cancelled dialog can still have files
                // selected.
                if (onClosed)
                    onClosed(accepted ? dialog->selectedFiles() : QStringList());
            });
    }
    dialog->open();
}
