/*
 * Holds one notice as four Qt properties, filled from JSON by the static factories and read by
 * whoever displays it.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// A server notice of the upgrade reply, shown once per id. GUI thread.
class UpgradeNoticeDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString createTime READ createTime WRITE setCreateTime NOTIFY createTimeChanged)

public:
    // Q_INVOKABLE lets the meta-object construct an instance, which needs this constructor to stay
    // public.
    Q_INVOKABLE explicit UpgradeNoticeDataModel(QObject *parent = nullptr);

    static UpgradeNoticeDataModel *fromJsonObject(const QJsonObject &json);
    static UpgradeNoticeDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    int id() const { return m_id; }
    void setId(int id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString createTime() const { return m_createTime; }
    void setCreateTime(const QString &createTime);

Q_SIGNALS:
    // Each signal follows the store, so a slot that reads the property back gets the new value.
    void idChanged();
    void titleChanged();
    void contentChanged();
    void createTimeChanged();

private:
    // Stays 0 until set, so a notice without an id looks the same as one whose id is 0.
    int m_id = 0;
    QString m_title;
    QString m_content;
    QString m_createTime;
};
