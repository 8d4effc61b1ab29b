#include "Base/UIKit/FileDialog/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

FileDialogs::Answerer &answerer()
{
    static FileDialogs::Answerer instance;
    return instance;
}

QFileDialog *newDialog(QWidget *parent, const QString &caption, const QString &filter)
{
    auto *dialog = new QFileDialog(parent, caption, QString(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

} // namespace

void FileDialogs::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}

QString FileDialogs::getSaveFileName(
    QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    if (const Answerer &answer = answerer())
        return answer({Mode::Save, caption, proposed, filter});
    return QFileDialog::getSaveFileName(
        parent, caption, proposed, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

void FileDialogs::open(QWidget *parent, Mode mode, const QString &caption, const QString &path,
    const QString &filter, QObject *context, std::function<void(const QString &path)> onSelected)
{
    if (const Answerer &answer = answerer()) {
        const QString chosen = answer({mode, caption, path, filter});
        if (!chosen.isEmpty() && context && onSelected)
            onSelected(chosen);
        return;
    }
    QFileDialog *dialog = newDialog(parent, caption, filter);
    if (mode == Mode::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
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
    if (context && onSelected)
        QObject::connect(dialog, &QFileDialog::fileSelected, context, std::move(onSelected));
    dialog->open();
}

void FileDialogs::openFiles(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, QObject *context, std::function<void(const QStringList &paths)> onClosed)
{
    if (const Answerer &answer = answerer()) {
        const QString chosen = answer({Mode::OpenFiles, caption, folder, filter});
        if (context && onClosed)
            onClosed(chosen.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        return;
    }
    QFileDialog *dialog = newDialog(parent, caption, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    if (context && onClosed) {
        QObject::connect(dialog, &QDialog::finished, context,
            [dialog, onClosed = std::move(onClosed)](int result) {
                onClosed(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
            });
    }
    dialog->open();
}
