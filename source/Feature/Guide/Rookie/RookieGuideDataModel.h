#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Feature/Guide/Rookie/RookieGuidePageData.h"

class CSAboutUsDataModel;
class QMovie;

// The six steps of the step-by-step guide with one movie each, built for the interface
// language current at construction. GUI thread only.
class RookieGuideDataModel : public QObject
{
    Q_OBJECT

public:
    explicit RookieGuideDataModel(QObject *parent = nullptr);
    ~RookieGuideDataModel() override;

    qsizetype count() const;
    // index must lie in [0, count()); otherwise an empty record.
    RookieGuidePageData getData(qsizetype index) const;
    // Null for an index without a movie.
    QMovie *getMovie(qsizetype index) const;

    // The resource folder of the pictures: "zh", "jp", else "en".
    static QString getResLangIndicator();
    static QString getResLangIndicator(InterfaceLanguageNS::InterfaceLanguage language);

    // The community link of the last step: an https link of the "en" about-us entry's
    // "Discord" item, else empty.
    static QString communityLink(const CSAboutUsDataModel *aboutUs);
    // The last step's description with its link; plain text naming the community when
    // link is empty.
    static QString communityDescription(const QString &link);

private:
    void init();

    QList<RookieGuidePageData> m_data;
    QHash<qsizetype, QMovie *> m_movies;
};
