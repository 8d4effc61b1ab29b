// The user in a reply of the user-info route, and the stored record read back at start-up.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qovfuzz::registerModelTypes();
    const QByteArray bytes = qovfuzz::bytes(data, size);

    // A reply's data gives a user only with an object under "user"; it writes a record that
    // reads back the same.
    const QJsonObject reply = qovfuzz::jsonObject(bytes);
    std::unique_ptr<UserDataModel> user(UserDataModel::fromReplyData(reply));
    const QJsonValue member = reply.value(QStringLiteral("user"));
    QOV_FUZZ_CHECK((user != nullptr) == (member.isObject() && !member.toObject().isEmpty()));
    if (user) {
        const QString record = user->toJsonString(QJsonDocument::Compact);
        std::unique_ptr<UserDataModel> again(UserDataModel::fromJsonString(record));
        QOV_FUZZ_CHECK(again && again->toJsonString(QJsonDocument::Compact) == record);
        (void)UserPlugin::avatarFileName(user->avatar());
    }

    // A stored record; whatever its avatar address, the local file name stays one plain name.
    std::unique_ptr<UserDataModel> stored(UserDataModel::fromJsonString(QString::fromUtf8(bytes)));
    if (stored) {
        const QString name = UserPlugin::avatarFileName(stored->avatar());
        QOV_FUZZ_CHECK(!name.contains(QLatin1Char('/')) && name.size() >= 32 && name.size() <= 41);
    }
    return 0;
}
