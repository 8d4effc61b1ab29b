#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangAgreementDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsTextLangGroupDataModel.h"

// The about-us texts of one language ("ch", "en" or "jp").
// GUI thread.
class CSAboutUsTextLangDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QList<CSAboutUsTextLangGroupDataModel *> *group READ group WRITE setGroup NOTIFY
            groupChanged)
    Q_PROPERTY(QString mail READ mail WRITE setMail NOTIFY mailChanged)
    Q_PROPERTY(QString website READ website WRITE setWebsite NOTIFY websiteChanged)
    Q_PROPERTY(CSAboutUsTextLangAgreementDataModel *agreement READ agreement WRITE setAgreement
            NOTIFY agreementChanged)

public:
    Q_INVOKABLE explicit CSAboutUsTextLangDataModel(QObject *parent = nullptr);
    ~CSAboutUsTextLangDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSAboutUsTextLangDataModel *fromJsonObject(const QJsonObject &json);
    static CSAboutUsTextLangDataModel *fromJsonString(const QString &json);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;

    QString language() const;
    void setLanguage(const QString &language);
    QList<CSAboutUsTextLangGroupDataModel *> *group() const;
    // Takes ownership; the object held before is deleted.
    void setGroup(QList<CSAboutUsTextLangGroupDataModel *> *group);
    QString mail() const;
    void setMail(const QString &mail);
    QString website() const;
    void setWebsite(const QString &website);
    CSAboutUsTextLangAgreementDataModel *agreement() const;
    // Takes ownership; the object held before is deleted.
    void setAgreement(CSAboutUsTextLangAgreementDataModel *agreement);

Q_SIGNALS:
    void languageChanged();
    void groupChanged();
    void mailChanged();
    void websiteChanged();
    void agreementChanged();

private:
    QString m_language;
    QList<CSAboutUsTextLangGroupDataModel *> *m_group = nullptr;
    QString m_mail;
    QString m_website;
    CSAboutUsTextLangAgreementDataModel *m_agreement = nullptr;
};
