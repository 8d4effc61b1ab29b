#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "Component/Plugin/Login/LoginTokenDataModel.h"

// The one-shot sign-in file named by QOV_SIGNIN_FILE: the server's {uid, token, expiration}
// sign-in reply, handed over by whoever started the program. Only a regular file of this
// user, not a link, readable by the user alone (no group or other bits) and at most
// kMaxSize bytes is read; once read it is deleted, whatever it held. A refused file is left
// alone. The token is a secret:
// never logged. GUI thread only.
class SignInFile
{
public:
    static inline constexpr const char *kFileVariable = "QOV_SIGNIN_FILE";
    static constexpr qint64 kMaxSize = 4096;

    struct Result
    {
        // Null when refused.
        std::unique_ptr<LoginTokenDataModel> token;
        QString uid;
        // Why the file was refused, for the log (never holds the token).
        QString error;
    };

    // Reads the file QOV_SIGNIN_FILE names; an unset variable is an error "no sign-in file".
    static Result takeFromEnvironment();
    // Checks, reads and deletes path.
    static Result take(const QString &path);
    // The parser alone, for bytes already read.
    static Result parse(const QByteArray &bytes);
};
