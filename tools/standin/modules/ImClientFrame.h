#pragma once

#include <QByteArray>
#include <QString>

namespace standin {

// A text frame a client sends on the IM push channel, as ImModule reads it:
//   {"type": "login", "app_id": n, "uid": "...", "sign": "..."} or {"type": "logout"}.
// Any thread.
struct ImClientFrame
{
    enum class Kind { Login, Logout, Other };

    Kind kind = Kind::Other;
    // Login only: false when app_id is no number or uid or sign is missing or empty.
    bool complete = false;
    quint32 appId = 0;
    QString uid;
    QByteArray sign;

    static ImClientFrame read(const QString &text);
};

} // namespace standin
