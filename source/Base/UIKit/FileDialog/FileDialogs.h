#pragma once

#include <QFileDialog>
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
        // The name filter shown first; empty: the first of filter.
        QString selectedFilter;
        // As the caller gave them.
        QFileDialog::Options options;
    };

    // How a dialog ended: the path (empty: cancelled) and the name filter then in use, empty
    // when it is the one shown first.
    struct Answer
    {
        Answer(const QString &path = QString(), const QString &selectedFilter = QString())
            : path(path)
            , selectedFilter(selectedFilter)
        { }

        QString path;
        QString selectedFilter;
    };

    // Answers every dialog at once (a plain path is an answer); an empty function brings the
    // dialogs back.
    using Answerer = std::function<Answer(const Request &request)>;
    static void setAnswerer(Answerer answerer);

    // Every dialog below: selectedFilter, when given, names the filter shown first and takes
    // the one in use when the user accepts; a cancelled dialog leaves it alone. The options
    // go to the dialog, which stays Qt's own whatever they say.

    // Blocks until the user chose a file to save; empty when cancelled.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposed,
        const QString &filter, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});

    // Window-modal over the parent, returns at once. onSelected runs with the chosen file
    // (an existing one for Open), in the context's thread while the context lives; not at
    // all when the user cancels. The dialog deletes itself. selectedFilter is written just
    // before onSelected runs, so it must live as long as the context.
    static void open(QWidget *parent, Mode mode, const QString &caption, const QString &path,
        const QString &filter, QObject *context,
        std::function<void(const QString &path)> onSelected, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});

    // As open() for several existing files, but onClosed runs however the dialog ends: with
    // the chosen files, empty when the user cancelled.
    static void openFiles(QWidget *parent, const QString &caption, const QString &folder,
        const QString &filter, QObject *context,
        std::function<void(const QStringList &paths)> onClosed, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
};
