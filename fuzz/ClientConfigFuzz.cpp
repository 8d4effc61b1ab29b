// The client configuration reply: the "data" object read into the model tree, every level
// walked as its readers do.
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "support/FuzzSupport.h"

namespace {

// Follows each optional branch only where its pointer is set, and reads leaf values just to touch
// their memory. The model itself is dereferenced at once, so callers check it for null first.
void walk(ClientSetUpDataModel *model)
{
    if (const CSAboutUsDataModel *aboutUs = model->aboutUs()) {
        (void)aboutUs->findTermsOfUse(QStringLiteral("ch"));
        (void)aboutUs->findUserPrivacy(QStringLiteral("jp"));
        if (const auto *languages = aboutUs->text()) {
            for (const CSAboutUsTextLangDataModel *language : *languages) {
                QOV_FUZZ_CHECK(language != nullptr);
                if (const auto *groups = language->group()) {
                    for (const CSAboutUsTextLangGroupDataModel *group : *groups)
                        QOV_FUZZ_CHECK(group != nullptr);
                }
            }
        }
    }
    if (const CSUnvoicePhoneDataModel *phones = model->unvoicedPhone()) {
        if (const CSUnvoicePhoneTextDataModel *text = phones->text()) {
            // Each of the three lists may be absent on its own; a null one counts as size 0.
            for (const QList<QString> *list : {text->zh(), text->jp(), text->eng()})
                (void)(list ? list->size() : 0);
        }
    }
    if (const CSUserManualDataModel *manual = model->userManual())
        (void)(manual->text() ? manual->text()->ch() : QString());
    if (const CSRegionDataModel *region = model->region())
        (void)region->url();
    // Never null, whatever the reply held or left out.
    QOV_FUZZ_CHECK(model->getSynthParam() != nullptr);
    // Compares addresses, not contents: the shortcut must return the very object held in the tree.
    // svsConfig() and text() are followed without a test, so both must exist even for an empty
    // reply.
    QOV_FUZZ_CHECK(model->getSynthParam() == model->svsConfig()->text()->synthParam());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    qovfuzz::registerModelTypes();
    const QByteArray bytes = qovfuzz::bytes(data, size);

    const QJsonObject reply = qovfuzz::jsonObject(bytes);
    // Without a "data" object, toObject() yields an empty one, and a model must still come back.
    std::unique_ptr<ClientSetUpDataModel> fromReply(
        ClientSetUpDataModel::fromJsonObject(reply.value(QStringLiteral("data")).toObject()));
    QOV_FUZZ_CHECK(fromReply != nullptr);
    walk(fromReply.get());

    // No unwrapping here: given {"data":{"a":1}}, the first model is built from {"a":1}, this one
    // from the whole text.
    std::unique_ptr<ClientSetUpDataModel> fromText(
        ClientSetUpDataModel::fromJsonString(QString::fromUtf8(bytes)));
    QOV_FUZZ_CHECK(fromText != nullptr);
    walk(fromText.get());
    return 0;
}
