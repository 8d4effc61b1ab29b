#pragma once

#include <QByteArray>
#include <QException>
#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Project/ProjectInfo.h"

// The project file (".qovp"): the crypto envelope around compact JSON content. Reads files,
// bytes or content into project records, writes records or the live project, saves
// atomically and, in the background, one save at a time. Any thread; the live-project forms
// take their snapshot on the calling thread, which must be the GUI thread.
namespace ProjectFileIO {
Q_NAMESPACE

enum Error {
    NoError = 0,
    CannotOpenFile = 1,
    NotSupportedCryptoVersion = 2,
    NotSupportedFileVersion = 3,
    InvalidFile = 4,
    WriteFail = 5,
    CompressionFail = 6,
    CryptoFail = 7,
};
Q_ENUM_NS(Error)

// The user text of a code; a null text for a value outside the list.
QString errorString(Error error);

// How a background save fails (carried by its future).
class ProjectSaveFailedException : public QException
{
public:
    explicit ProjectSaveFailedException(Error error);

    Error error() const { return m_error; }
    const QString &message() const { return m_message; }

    void raise() const override { throw *this; }
    ProjectSaveFailedException *clone() const override
    {
        return new ProjectSaveFailedException(*this);
    }

private:
    Error m_error = NoError;
    QString m_message;
};

// Every parseProject returns a whole record: the new-project record on failure, told apart
// by the error (which may be null).
ProjectInfo parseProject(const QString &path, Error *error);
ProjectInfo parseProject(const QByteArray &bytes, const QString &path, Error *error);
ProjectInfo parseProject(const QJsonObject &content, const QString &path, Error *error);

// The output is assigned only on success; the error is written only on failure.
void composeProject(const ProjectInfo &info, QByteArray &output, const QString &path, Error *error);
QJsonObject composeProject(const ProjectInfo &info, const QString &path);
void composeProject(QByteArray &output, const QString &path, Error *error);
QJsonObject composeProject(const QString &path);

// True on success; the error is written in every case.
bool saveProject(const QString &path, Error *error);
bool saveProject(const ProjectInfo &info, const QString &path, Error *error);
// Saves a snapshot of the live project on the project IO pool, one save at a time.
QFuture<void> saveProjectAsync(const QString &path);

} // namespace ProjectFileIO
