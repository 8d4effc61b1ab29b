#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"

#include <QFile>
#include <QJsonDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

// The doubled slash names the same resource as a single one.
const QString kMapPath
    = QStringLiteral("://res/Component/LanguageUtils/zh_code_compability_map.json");

} // namespace

AbnormalHanHelper *AbnormalHanHelper::instance()
{
    return singletonInstance<AbnormalHanHelper>();
}

bool AbnormalHanHelper::loadConfigFile()
{
    QFile file(kMapPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "Failed to load zh_code_compability_map.json";
        return false;
    }
    loadConfigData(file.readAll());
    return true;
}

void AbnormalHanHelper::loadConfigData(const QByteArray &data)
{
    const QJsonObject root = QJsonDocument::fromJson(data).object();
    m_toStandard.clear();
    m_toVariant.clear();

    const QJsonObject radicals = root.value(QStringLiteral("Radicial")).toObject();
    QOV_LOG_DEBUG << "Radicial count" << radicals.size();
    addVariants(radicals);

    const QJsonObject compatibility = root.value(QStringLiteral("Compatibility")).toObject();
    QOV_LOG_DEBUG << "Compatibility count" << compatibility.size();
    addVariants(compatibility);
}

void AbnormalHanHelper::addVariants(const QJsonObject &variants)
{
    // Several variants may share a standard character; the reverse map keeps the last.
    for (auto it = variants.constBegin(); it != variants.constEnd(); ++it) {
        const QString standard = it.value().toString();
        m_toStandard.insert(it.key(), standard);
        m_toVariant.insert(standard, it.key());
    }
}

bool AbnormalHanHelper::isAbnormalHan(const QString &text) const
{
    return m_toStandard.contains(text) || m_toVariant.contains(text);
}

QString AbnormalHanHelper::toStandard(const QString &text) const
{
    auto it = m_toStandard.constFind(text);
    if (it != m_toStandard.constEnd())
        return it.value();
    it = m_toVariant.constFind(text);
    if (it != m_toVariant.constEnd())
        return it.value();
    return {};
}
