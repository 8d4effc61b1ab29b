#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

#include "Component/Plugin/Region/RegionItemDataModel.h"
#include "Component/Plugin/Region/RegionLanguageDataModel.h"

// The regions a user may choose, per display language, and the region the server proposes.
// GUI thread only.
class RegionPlugin : public QObject
{
    Q_OBJECT

public:
    using LanguageList = QList<RegionLanguageDataModel *>;
    using ItemList = QList<RegionItemDataModel *>;

    static RegionPlugin *instance();

    explicit RegionPlugin(QObject *parent = nullptr);
    ~RegionPlugin() override;

    // Null until a region file has been read.
    LanguageList *dataModel() const;
    // Takes ownership of list; the list held before is deleted with its entries.
    void setDataModel(LanguageList *list);

    QString defaultRegion() const;
    void setDefaultRegion(const QString &region);

    // Replaces the data model with the entries of array (none for an empty array), without
    // dataModelChanged.
    void loadRegionJsonData(const QJsonArray &array);

    // The list of the first entry of that language; null when there is none.
    ItemList *getChineseList() const;
    ItemList *getEnglishList() const;
    // Chinese for a Chinese interface, English for every other.
    ItemList *getRegionListByAppLanguage() const;
    // Index of the default region in getRegionListByAppLanguage(), -1 when absent.
    int indexOfDefaultRegion() const;

Q_SIGNALS:
    void dataModelChanged();
    void defaultRegionChanged();

private:
    ItemList *listOf(const QString &language) const;
    static void deleteList(LanguageList *list);

    LanguageList *m_dataModel = nullptr;
    QString m_defaultRegion;
};
