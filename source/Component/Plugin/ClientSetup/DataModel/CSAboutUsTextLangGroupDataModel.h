#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// One group of an about-us page.
// GUI thread.
class CSAboutUsTextLangGroupDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString obj READ obj WRITE setObj NOTIFY objChanged)

public:
    Q_INVOKABLE explicit CSAboutUsTextLangGroupDataModel(QObject *parent = nullptr);
    ~CSAboutUsTextLangGroupDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSAboutUsTextLangGroupDataModel *fromJsonObject(const QJsonObject &json);
    static CSAboutUsTextLangGroupDataModel *fromJsonString(const QString &json);

    QString type() const;
    void setType(const QString &type);
    QString title() const;
    void setTitle(const QString &title);
    QString obj() const;
    void setObj(const QString &obj);

Q_SIGNALS:
    void typeChanged();
    void titleChanged();
    void objChanged();

private:
    QString m_type;
    QString m_title;
    QString m_obj;
};
