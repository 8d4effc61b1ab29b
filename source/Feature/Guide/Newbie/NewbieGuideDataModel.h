#pragma once

#include <QList>
#include <QObject>

#include "Feature/Guide/Newbie/NewbieGuidePageData.h"

// The fixed pages of the intro guide, filled once at construction. GUI thread only.
class NewbieGuideDataModel : public QObject
{
    Q_OBJECT

public:
    explicit NewbieGuideDataModel(QObject *parent = nullptr);

    qsizetype count() const;
    // index must lie in [0, count()); outside it the failed check is logged and a blank page
    // comes back.
    const NewbieGuidePageData &getData(qsizetype index) const;

private:
    void init();

    QList<NewbieGuidePageData> m_pages;
};
