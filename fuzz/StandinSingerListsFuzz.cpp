// The stand-in's singer lists file (data/singer/singers.json), as it reads it at start-up and
// serves each list.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include "modules/SingerLists.h"
#include "support/FuzzSupport.h"

namespace {

const QString kBase = QStringLiteral("http://127.0.0.1:8080");

// Every "thumbnail" and "router" text in the arrays under a route's data is a full URL.
void checkBased(const QJsonObject &original, const QJsonObject &based)
{
    // keys() comes back sorted, so this compares the sets of names: rewriting may neither add nor
    // drop one, and each lookup in the original below finds its counterpart.
    QOV_FUZZ_CHECK(original.keys() == based.keys());
    for (auto it = based.begin(); it != based.end(); ++it) {
        const QJsonValue before = original.value(it.key());
        if (it.value().isObject()) {
            checkBased(before.toObject(), it.value().toObject());
        } else if (it.value().isArray() && it.key() != QLatin1String("labels")) {
            // An array under "labels" skips this branch and must come back unchanged, like a plain
            // value.
            const QJsonArray items = it.value().toArray();
            QOV_FUZZ_CHECK(items.size() == before.toArray().size());
            for (const QJsonValue &item : items) {
                for (const QString &key : {QStringLiteral("thumbnail"), QStringLiteral("router")}) {
                    const QJsonValue url = item.toObject().value(key);
                    // An item that is no object, or lacks the key, yields an undefined value here
                    // and passes.
                    QOV_FUZZ_CHECK(!url.isString() || url.toString().startsWith(kBase + '/'));
                }
            }
        } else {
            QOV_FUZZ_CHECK(it.value() == before);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject lists = standin::SingerLists::read(qovfuzz::bytes(data, size));
    for (const QString &name : {QStringLiteral("singer/list/v2"),
             QStringLiteral("train/singer/list"), QStringLiteral("voice/seed/v3")}) {
        // A list missing from the input becomes an empty object and is still put through withBase.
        const QJsonObject list = lists.value(name).toObject();
        checkBased(list, standin::SingerLists::withBase(list, kBase));
    }
    return 0;
}
