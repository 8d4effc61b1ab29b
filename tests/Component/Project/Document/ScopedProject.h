#pragma once

#include "Component/Project/Project.h"
#include "Component/Project/ProjectInfo.h"

// Keeps the live project of the process as a record and installs it again afterwards, so a
// test may change the document (tracks, settings, tempo map) freely. The record carries the
// current user's id, so putting it back changes no singer mix.
class ScopedProject
{
public:
    ScopedProject()
        : m_saved(Project::instance()->getProjectInfo())
    { }
    ~ScopedProject() { Project::changeProject(m_saved); }
    ScopedProject(const ScopedProject &) = delete;
    ScopedProject &operator=(const ScopedProject &) = delete;

private:
    ProjectInfo m_saved;
};
