#pragma once

#include <QList>

#include <memory>

#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/TempoInfo.h"

// What a project import gives: one sing pattern record per imported track (in file order,
// each from tick 0 of its own time line) and the file's tempo points. Any thread.
struct ProjectParseResult
{
    QList<std::shared_ptr<SingPatternInfo>> patterns;
    QList<std::shared_ptr<TempoInfo>> tempos;

    // A result with tempos only is valid; every failure gives both lists empty.
    bool isValid() const { return !patterns.isEmpty() || !tempos.isEmpty(); }
};
