#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Component/Project/SingerState.h"

// The record of a singer mix (a singer recipe): where the voice came from (group, id), the
// user's name and avatar index, the synthesis route, the mixing state and the voice seeds
// in order. The default record is the empty singer's. Any thread.
struct SingerMixInfo
{
    QString group;
    qint64 id = -1;
    QString name;
    int head = -1;
    qint64 router = -1;
    SingerState state = SingerState::Unmixed;
    QList<SingerCompositionInfo> composition;
};
