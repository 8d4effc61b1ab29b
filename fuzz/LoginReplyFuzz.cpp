// The login replies and record: the sign-in options ("api/vx/auth/conf" data), the renewed
// token ("auth" of "api/vx/auth/token"), the sign-in replies ("api/vx/auth/phone",
// "api/vx/auth/email/login": "is_newbie", "auth", "user"; "api/vx/auth/web/token": "auth",
// "is_newbie") and the stored token text read back at start-up.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qovfuzz::registerModelTypes();
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QJsonObject reply = qovfuzz::jsonObject(bytes);

    std::unique_ptr<LoginInfoDataModel> info(
        LoginInfoDataModel::fromJsonObject(reply.value(QStringLiteral("data")).toObject()));
    if (info) {
        // What a sign-in dialog reads of it.
        if (info->google())
            (void)info->google()->address().size();
        if (info->email())
            (void)info->email()->passwordResetAddress().size();
        if (info->registerInfo())
            (void)info->registerInfo()->isShow();
    }

    std::unique_ptr<LoginTokenDataModel> renewed(LoginTokenDataModel::fromJsonObject(
        reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("auth")).toObject()));
    if (renewed)
        (void)renewed->isValid();

    // What a signer reads of a sign-in reply before it stores anything.
    const QJsonObject signIn = reply.value(QStringLiteral("data")).toObject();
    (void)signIn.value(QStringLiteral("is_newbie")).toBool(false);
    std::unique_ptr<UserDataModel> user(UserDataModel::fromReplyData(signIn));
    if (user)
        (void)user->email().size();

    // A stored record reads back the same once written.
    std::unique_ptr<LoginTokenDataModel> stored(
        LoginTokenDataModel::fromJsonString(QString::fromUtf8(bytes)));
    if (stored) {
        (void)stored->isValid();
        const QString written = stored->toJsonString(QJsonDocument::Compact);
        std::unique_ptr<LoginTokenDataModel> again(LoginTokenDataModel::fromJsonString(written));
        QOV_FUZZ_CHECK(again != nullptr);
        QOV_FUZZ_CHECK(again->toJsonString(QJsonDocument::Compact) == written);
    }
    return 0;
}
