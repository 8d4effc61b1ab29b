#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// The program's file dialogs: Qt's own, since the desktop portal's is not there on every
// Linux desktop. Tests answer in place of a dialog. GUI thread only.
class FileDialogs
{
public:
    // OpenFiles: several existing files; its answer joins the paths with "\n".
    enum class Mode { Open, Save, OpenFiles };

    struct Request
    {
        Mode mode = Mode::Open;
        QString caption;
        // Open: the start folder. Save: the proposed file.
        QString path;
        QString filter;
    };

    // Answers every dialog at once with the returned path (empty: cancelled); an empty
    // function brings the dialogs back.
    using Answerer = std::function<QString(const Request &request)>;
    static void setAnswerer(Answerer answerer);

    // Blocks until the user chose a file to save; empty when cancelled.
    static QString getSaveFileName(
        QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);

    // Window-modal over the parent, returns at once. onSelected runs with the chosen file
    // (an existing one for Open), in the context's thread while the context lives; not at
    // all when the user cancels. The dialog deletes itself.
    static void open(QWidget *parent, Mode mode, const QString &caption, const QString &path,
        const QString &filter, QObject *context, std::function<void(const QString &path)> onSelected);

    // As open() for several existing files, but onClosed runs however the dialog ends: with
    // the chosen files, empty when the user cancelled.
    static void openFiles(QWidget *parent, const QString &caption, const QString &folder,
        const QString &filter, QObject *context,
        std::function<void(const QStringList &paths)> onClosed);
};
