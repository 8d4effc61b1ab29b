#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangDataModel.h"

// The about-us texts and agreement links, one entry per language.
// GUI thread.
class CSAboutUsDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QList<CSAboutUsTextLangDataModel *> *text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

public:
    Q_INVOKABLE explicit CSAboutUsDataModel(QObject *parent = nullptr);
    ~CSAboutUsDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSAboutUsDataModel *fromJsonObject(const QJsonObject &json);
    static CSAboutUsDataModel *fromJsonString(const QString &json);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;

    QList<CSAboutUsTextLangDataModel *> *text() const;
    // Takes ownership; the object held before is deleted.
    void setText(QList<CSAboutUsTextLangDataModel *> *text);
    QString url() const;
    void setUrl(const QString &url);
    float version() const;
    void setVersion(float version);

    // The links for the interface language of the settings ("en" for a language without
    // links of its own); empty when no entry fits.
    QString termsOfUse() const;
    QString userPrivacy() const;
    // The links of the first entry of exactly that language code that has an agreement.
    QString findTermsOfUse(const QString &language) const;
    QString findUserPrivacy(const QString &language) const;

Q_SIGNALS:
    void textChanged();
    void urlChanged();
    void versionChanged();

private:
    CSAboutUsTextLangAgreementDataModel *findAgreement(const QString &language) const;

    QList<CSAboutUsTextLangDataModel *> *m_text = nullptr;
    QString m_url;
    float m_version = 0.0f;
};
