/*
 * Carries one offered version from the reply to the code that shows or checks it, as Qt properties
 * that bindings can follow. The two factories build a model from JSON, matching reply keys to
 * properties through the alias registry. The values are only held here: whether the package may be
 * used is decided by UpgradePackageVerifier from the manifest and signature.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The offered version of the server's upgrade reply. GUI thread.
class UpgradeTipDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString resourceUrl READ resourceUrl WRITE setResourceUrl NOTIFY resourceUrlChanged)
    Q_PROPERTY(QString versionName READ versionName WRITE setVersionName NOTIFY versionNameChanged)
    Q_PROPERTY(int versionCode READ versionCode WRITE setVersionCode NOTIFY versionCodeChanged)
    Q_PROPERTY(bool isHint READ isHint WRITE setIsHint NOTIFY isHintChanged)
    Q_PROPERTY(bool forceUpdate READ forceUpdate WRITE setForceUpdate NOTIFY forceUpdateChanged)
    // Hex SHA-256 of the package as the reply states it; it vouches for nothing, the signed
    // manifest does.
    Q_PROPERTY(QString sha256 READ sha256 WRITE setSha256 NOTIFY sha256Changed)
    // The publisher's manifest of the package and its signature, base64
    // (UpgradePackageVerifier.h says what they hold).
    Q_PROPERTY(QString packageManifest READ packageManifest WRITE setPackageManifest NOTIFY
            packageManifestChanged)
    Q_PROPERTY(QString packageSignature READ packageSignature WRITE setPackageSignature NOTIFY
            packageSignatureChanged)

public:
    // Q_INVOKABLE lets the meta-object system construct an instance through
    // QMetaObject::newInstance.
    Q_INVOKABLE explicit UpgradeTipDataModel(QObject *parent = nullptr);

    // No parent is passed on, so the caller has to delete the model or hand it to an owner.
    static UpgradeTipDataModel *fromJsonObject(const QJsonObject &json);
    static UpgradeTipDataModel *fromJsonString(const QString &json);

    // Covers the properties whose reply key differs from their name; a new property with such a
    // key needs an entry, or the reply's value will not reach it.
    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString resourceUrl() const { return m_resourceUrl; }
    void setResourceUrl(const QString &resourceUrl);
    QString versionName() const { return m_versionName; }
    void setVersionName(const QString &versionName);
    int versionCode() const { return m_versionCode; }
    void setVersionCode(int versionCode);
    bool isHint() const { return m_isHint; }
    void setIsHint(bool isHint);
    bool forceUpdate() const { return m_forceUpdate; }
    void setForceUpdate(bool forceUpdate);
    QString sha256() const { return m_sha256; }
    void setSha256(const QString &sha256);
    QString packageManifest() const { return m_packageManifest; }
    void setPackageManifest(const QString &packageManifest);
    // Base64 of 64 bytes, so a well-formed value has 88 characters: 21 groups of three bytes give
    // 84, and the last byte fills a padded group of four.
    QString packageSignature() const { return m_packageSignature; }
    void setPackageSignature(const QString &packageSignature);

Q_SIGNALS:
    void titleChanged();
    void contentChanged();
    void resourceUrlChanged();
    void versionNameChanged();
    void versionCodeChanged();
    void isHintChanged();
    void forceUpdateChanged();
    void sha256Changed();
    void packageManifestChanged();
    void packageSignatureChanged();

private:
    QString m_title;
    QString m_content;
    QString m_resourceUrl;
    QString m_versionName;
    // The number and the flags need initial values because a reply may leave their keys out; a
    // missing hint or force flag then reads as false.
    int m_versionCode = 0;
    bool m_isHint = false;
    bool m_forceUpdate = false;
    QString m_sha256;
    QString m_packageManifest;
    QString m_packageSignature;
};
