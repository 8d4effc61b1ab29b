#pragma once

#include <QString>

class QMovie;
class QObject;

// One step of the step-by-step guide.
struct RookieGuidePageData
{
    QString title;
    // Plain text with "\n" line breaks; the last step's is HTML.
    QString description;
    // Resource path of the step's animated picture, already resolved for the language.
    QString moviePath;

    // A new, unstarted movie over moviePath owned by parent; a missing file gives a movie
    // without frames.
    QMovie *constructMovie(QObject *parent) const;
    // The description for a rich-text label: trimmed, line breaks as <br/>, in a paragraph
    // with a taller line height.
    QString styledDescription() const;
};
