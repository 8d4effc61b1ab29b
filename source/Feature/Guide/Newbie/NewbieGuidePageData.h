#pragma once

#include <QString>
#include <QStringList>

// One page of the intro guide: a title that may hold "\n" breaks, its check-marked rows and
// the illustration behind it.
struct NewbieGuidePageData
{
    QString title;
    QStringList descriptions;
    // A compiled-in resource path; the same picture for every interface language.
    QString backgroundImage;
};
