#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The push channel's wire frames: JSON text, one object per WebSocket text message. Reading
// checks every size and type before use, so a frame from the server can only be taken whole
// or refused. Any thread.
class ImFrame
{
public:
    // Far above any push (a job's result is a few hundred bytes), far below memory trouble.
    static constexpr qsizetype kMaxFrameBytes = 256 * 1024;
    static constexpr qsizetype kMaxElements = 64;
    static constexpr qsizetype kMaxTextChars = 1024; // message, id and sender texts

    enum class Kind { Hello, Login, Message, Kicked, SigExpired };

    struct Element
    {
        int type = 0;
        QByteArray data; // decoded from base64
    };

    struct ServerFrame
    {
        Kind kind = Kind::Hello;
        int code = 0; // Login: 0 accepted, else the refusal's code
        QString message; // Login: why it was refused
        QString messageId; // Message
        QString sender; // Message
        QList<Element> elements; // Message
    };

    // False with *error (which never quotes the frame) when utf8 is no valid server frame.
    static bool read(const QByteArray &utf8, ServerFrame *frame, QString *error);

    static QByteArray loginFrame(quint32 appId, const QString &uid, const QString &sign);
    static QByteArray logoutFrame();
};
