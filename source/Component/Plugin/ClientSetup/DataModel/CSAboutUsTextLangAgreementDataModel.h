#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// The agreement links of one language.
// GUI thread.
class CSAboutUsTextLangAgreementDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString privacy READ privacy WRITE setPrivacy NOTIFY privacyChanged)

public:
    Q_INVOKABLE explicit CSAboutUsTextLangAgreementDataModel(QObject *parent = nullptr);
    ~CSAboutUsTextLangAgreementDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSAboutUsTextLangAgreementDataModel *fromJsonObject(const QJsonObject &json);
    static CSAboutUsTextLangAgreementDataModel *fromJsonString(const QString &json);

    QString user() const;
    void setUser(const QString &user);
    QString privacy() const;
    void setPrivacy(const QString &privacy);

Q_SIGNALS:
    void userChanged();
    void privacyChanged();

private:
    QString m_user;
    QString m_privacy;
};
