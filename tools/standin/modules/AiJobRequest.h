#pragma once

#include <QByteArray>
#include <QString>

namespace standin {

// The body of a job posted to an AI tool's router, as AiToolsModule reads it:
//   acapella conversion ("vt"): {"app", "version", "request_id", "to_lan", "audio"}
//   tempo detection ("td"):     {"app", "request_id", "audio"}
// exactly those keys, every value a text; "app", "request_id" and "audio" not empty,
// "request_id" at most MaxRequestIdLength characters, "to_lan" one of "ch", "en", "jp".
// Any thread.
struct AiJobRequest
{
    static constexpr int MaxRequestIdLength = 512;

    QString app;
    QString version; // "vt" only
    QString requestId;
    QString toLanguage; // "vt" only
    QString audio; // the object-storage address of the uploaded audio

    // False with *error when the body is not the tool's (an unknown tool included).
    static bool read(
        const QString &tool, const QByteArray &body, AiJobRequest *request, QString *error);
};

} // namespace standin
