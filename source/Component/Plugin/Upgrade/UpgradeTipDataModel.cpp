/*
 * Fills a model from the upgrade reply's JSON and tells listeners about each value that changes.
 * The base class does the conversion with the alias table given here. The setters store a new
 * value before they signal, so a slot that reads the getter sees it, and they stay silent when the
 * value is the same.
 */
#include "Component/Plugin/Upgrade/UpgradeTipDataModel.h"

UpgradeTipDataModel::UpgradeTipDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

UpgradeTipDataModel *UpgradeTipDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<UpgradeTipDataModel>(json);
}

UpgradeTipDataModel *UpgradeTipDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<UpgradeTipDataModel>(json);
}

QHash<QString, QString> UpgradeTipDataModel::metaPropertyAliasRegistry() const
{
    // Left is the property name, right the reply's key: "version_code": 12 ends up in versionCode.
    // title, content and sha256 are absent because their keys equal the property names. A property
    // renamed in the header has to be renamed here as well.
    return {
        {QStringLiteral("resourceUrl"), QStringLiteral("resource_url")},
        {QStringLiteral("versionName"), QStringLiteral("version_name")},
        {QStringLiteral("versionCode"), QStringLiteral("version_code")},
        {QStringLiteral("isHint"), QStringLiteral("is_hint")},
        {QStringLiteral("forceUpdate"), QStringLiteral("force_update")},
        {QStringLiteral("packageManifest"), QStringLiteral("package_manifest")},
        {QStringLiteral("packageSignature"), QStringLiteral("package_signature")},
    };
}

void UpgradeTipDataModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void UpgradeTipDataModel::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
}

void UpgradeTipDataModel::setResourceUrl(const QString &resourceUrl)
{
    if (m_resourceUrl == resourceUrl)
        return;
    m_resourceUrl = resourceUrl;
    Q_EMIT resourceUrlChanged();
}

void UpgradeTipDataModel::setVersionName(const QString &versionName)
{
    if (m_versionName == versionName)
        return;
    m_versionName = versionName;
    Q_EMIT versionNameChanged();
}

void UpgradeTipDataModel::setVersionCode(int versionCode)
{
    // A fresh model already holds 0, so setting 0 on it sends no signal.
    if (m_versionCode == versionCode)
        return;
    m_versionCode = versionCode;
    Q_EMIT versionCodeChanged();
}

void UpgradeTipDataModel::setIsHint(bool isHint)
{
    if (m_isHint == isHint)
        return;
    m_isHint = isHint;
    Q_EMIT isHintChanged();
}

void UpgradeTipDataModel::setForceUpdate(bool forceUpdate)
{
    if (m_forceUpdate == forceUpdate)
        return;
    m_forceUpdate = forceUpdate;
    Q_EMIT forceUpdateChanged();
}

void UpgradeTipDataModel::setSha256(const QString &sha256)
{
    // Compared as text, so the same digest in other letter case counts as a change.
    if (m_sha256 == sha256)
        return;
    m_sha256 = sha256;
    Q_EMIT sha256Changed();
}

void UpgradeTipDataModel::setPackageManifest(const QString &packageManifest)
{
    // The base64 text is kept exactly as received, since the signature covers the bytes it decodes
    // to.
    if (m_packageManifest == packageManifest)
        return;
    m_packageManifest = packageManifest;
    Q_EMIT packageManifestChanged();
}

void UpgradeTipDataModel::setPackageSignature(const QString &packageSignature)
{
    if (m_packageSignature == packageSignature)
        return;
    // Manifest and signature arrive through separate setters, so a slot on either signal may find
    // the other still old; read the two together once the model is filled.
    m_packageSignature = packageSignature;
    Q_EMIT packageSignatureChanged();
}
