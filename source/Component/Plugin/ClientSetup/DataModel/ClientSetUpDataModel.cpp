/*
 * Root of the client configuration tree, owning one object per entry. An entry is null until it is
 * set, so callers check the getters before use. The exception is getSynthParam, which fills the
 * gaps on the way down to the synthesis parameters. Replacing an entry deletes the old object with
 * what it owns, so pointers into that branch must not be kept across a setter call.
 */
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"

#include "Base/Core/Log/QOVLog.h"

ClientSetUpDataModel::ClientSetUpDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

ClientSetUpDataModel::~ClientSetUpDataModel()
{
    // Entries that were never set are null, and deleting null does nothing. A new entry member
    // needs its own line here.
    delete m_multiLanPlan;
    delete m_unvoicedPhone;
    delete m_aboutUs;
    delete m_region;
    delete m_userManual;
    delete m_svsConfig;
}

ClientSetUpDataModel *ClientSetUpDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<ClientSetUpDataModel>(json);
}

ClientSetUpDataModel *ClientSetUpDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<ClientSetUpDataModel>(json);
}

// The pairs cannot be derived by rule: unvoicedPhone maps to "unvoiced_phonemes", not to its own
// name with an underscore. The region property is left out, as it has no second name.
QHash<QString, QString> ClientSetUpDataModel::metaPropertyAliasRegistry() const
{
    return {
        {QStringLiteral("multiLanPlan"), QStringLiteral("multi_lan_plan")},
        {QStringLiteral("unvoicedPhone"), QStringLiteral("unvoiced_phonemes")},
        {QStringLiteral("aboutUs"), QStringLiteral("about_us")},
        {QStringLiteral("userManual"), QStringLiteral("user_manual")},
        {QStringLiteral("svsConfig"), QStringLiteral("svs_config")},
    };
}

CSMultiPlanDataModel *ClientSetUpDataModel::multiLanPlan() const
{
    return m_multiLanPlan;
}

void ClientSetUpDataModel::setMultiLanPlan(CSMultiPlanDataModel *multiLanPlan)
{
    // Guards the delete below: passing the entry already held would otherwise free it and store
    // the dead pointer.
    if (m_multiLanPlan == multiLanPlan)
        return;
    delete m_multiLanPlan;
    m_multiLanPlan = multiLanPlan;
    Q_EMIT multiLanPlanChanged();
}

CSUnvoicePhoneDataModel *ClientSetUpDataModel::unvoicedPhone() const
{
    return m_unvoicedPhone;
}

void ClientSetUpDataModel::setUnvoicedPhone(CSUnvoicePhoneDataModel *unvoicedPhone)
{
    if (m_unvoicedPhone == unvoicedPhone)
        return;
    delete m_unvoicedPhone;
    m_unvoicedPhone = unvoicedPhone;
    Q_EMIT unvoicedPhoneChanged();
}

CSAboutUsDataModel *ClientSetUpDataModel::aboutUs() const
{
    return m_aboutUs;
}

void ClientSetUpDataModel::setAboutUs(CSAboutUsDataModel *aboutUs)
{
    if (m_aboutUs == aboutUs)
        return;
    delete m_aboutUs;
    m_aboutUs = aboutUs;
    Q_EMIT aboutUsChanged();
}

CSRegionDataModel *ClientSetUpDataModel::region() const
{
    return m_region;
}

void ClientSetUpDataModel::setRegion(CSRegionDataModel *region)
{
    if (m_region == region)
        return;
    delete m_region;
    m_region = region;
    Q_EMIT regionChanged();
}

CSUserManualDataModel *ClientSetUpDataModel::userManual() const
{
    return m_userManual;
}

void ClientSetUpDataModel::setUserManual(CSUserManualDataModel *userManual)
{
    if (m_userManual == userManual)
        return;
    delete m_userManual;
    m_userManual = userManual;
    Q_EMIT userManualChanged();
}

CSSvsConfigDataModel *ClientSetUpDataModel::svsConfig() const
{
    return m_svsConfig;
}

void ClientSetUpDataModel::setSvsConfig(CSSvsConfigDataModel *svsConfig)
{
    if (m_svsConfig == svsConfig)
        return;
    delete m_svsConfig;
    m_svsConfig = svsConfig;
    // Comes last, so receivers find the new entry in place; those holding the old pointer have to
    // fetch it again.
    Q_EMIT svsConfigChanged();
}

// Walks from svsConfig through its text to synthParam and creates each missing level before
// stepping into it, so the order of the checks matters. With nothing sent, the result has brAddLen
// 0.3 and pieceMaxLen 18.0. The tree keeps ownership, so the caller must not delete the result.
CSSvsSynthParamDataModel *ClientSetUpDataModel::getSynthParam()
{
    if (!m_svsConfig) {
        QOV_LOG_DEBUG << "No CSSvsConfigDataModel, Create Default";
        // Goes through the setter, so a mere read of the parameters can emit svsConfigChanged. It
        // also means that svsConfig() is no longer null afterwards.
        setSvsConfig(new CSSvsConfigDataModel);
    }
    if (!m_svsConfig->text()) {
        QOV_LOG_DEBUG << "No CSSvsConfigTextDataModel, Create Default";
        m_svsConfig->setText(new CSSvsConfigTextDataModel);
    }
    CSSvsConfigTextDataModel *text = m_svsConfig->text();
    if (!text->synthParam()) {
        QOV_LOG_DEBUG << "No CSSvsSynthParamDataModel, Create Default";
        text->setSynthParam(new CSSvsSynthParamDataModel);
    }
    return text->synthParam();
}
