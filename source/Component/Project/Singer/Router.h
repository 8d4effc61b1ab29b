#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "Component/Project/Language.h"

// A synthesis route: which seeds belong to it and which languages singers on it can sing.
// The default router (id -1) stands for an id the registry does not know. Any thread.
struct Router
{
    qint64 id = -1;
    QString name;
    QString route;
    bool shown = false;
    QList<qint64> seedCodes;
    QList<LanguageNS::Language> supportedLanguages;

    bool operator==(const Router &other) const
    {
        return id == other.id && name == other.name && route == other.route && shown == other.shown
            && seedCodes == other.seedCodes && supportedLanguages == other.supportedLanguages;
    }
    bool operator!=(const Router &other) const { return !(*this == other); }
};
