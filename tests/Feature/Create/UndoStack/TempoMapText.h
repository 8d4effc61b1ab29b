#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"

// Tempo maps written compactly in tests: build records from a list, and read the live
// project's map back as "tick:bpm" text with "~" for a ramp.
inline QList<std::shared_ptr<TempoInfo>> tempoInfos(std::initializer_list<TempoInfo> points)
{
    QList<std::shared_ptr<TempoInfo>> infos;
    for (const TempoInfo &point : points)
        infos.append(std::make_shared<TempoInfo>(point));
    return infos;
}

inline QStringList projectTempoMapText()
{
    QStringList text;
    for (const auto &info : Project::instance()->tempoInfo())
        text.append(QStringLiteral("%1:%2%3")
                        .arg(info->pos)
                        .arg(info->bpm)
                        .arg(QString(info->isLerp ? "~" : "")));
    return text;
}
