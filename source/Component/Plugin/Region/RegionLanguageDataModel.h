#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/Region/RegionItemDataModel.h"

// The regions with the display texts of one language ("ch" or "en").
// GUI thread.
class RegionLanguageDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QList<RegionItemDataModel *> *regionList READ regionList WRITE setRegionList NOTIFY
            regionListChanged)

public:
    Q_INVOKABLE explicit RegionLanguageDataModel(QObject *parent = nullptr);
    ~RegionLanguageDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static RegionLanguageDataModel *fromJsonObject(const QJsonObject &json);
    static RegionLanguageDataModel *fromJsonString(const QString &json);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;
    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    QString language() const;
    void setLanguage(const QString &language);
    QList<RegionItemDataModel *> *regionList() const;
    // Takes ownership; the object held before is deleted.
    void setRegionList(QList<RegionItemDataModel *> *regionList);

Q_SIGNALS:
    void languageChanged();
    void regionListChanged();

private:
    QString m_language;
    QList<RegionItemDataModel *> *m_regionList = nullptr;
};
