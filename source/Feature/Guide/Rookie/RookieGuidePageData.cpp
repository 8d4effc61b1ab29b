#include "Feature/Guide/Rookie/RookieGuidePageData.h"

#include <QMovie>

QMovie *RookieGuidePageData::constructMovie(QObject *parent) const
{
    auto *movie = new QMovie(moviePath, QByteArray(), parent);
    // The card loops its step for as long as the user reads it: decode each frame once. The
    // frames go with the model at the end of the run.
    movie->setCacheMode(QMovie::CacheAll);
    return movie;
}

QString RookieGuidePageData::styledDescription() const
{
    QString text = description.trimmed();
    text.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return QLatin1String("<p style='line-height: 150%;'>") + text + QLatin1String("</p>");
}
