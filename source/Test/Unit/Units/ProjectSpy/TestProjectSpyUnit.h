#pragma once

#include "Test/Unit/TestBaseUnit.h"

class ProjectSpyMainWidget;

// "Project Spy": opens the project and log inspector, one window at a time. GUI thread only.
class TestProjectSpyUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestProjectSpyUnit(QObject *parent = nullptr);
    ~TestProjectSpyUnit() override;

    // Raises the open window, else opens a new one that shows the newest log of the log
    // folder (this run's).
    void exec() override;

    // The open window, none when closed.
    ProjectSpyMainWidget *window() const { return m_window; }

private:
    ProjectSpyMainWidget *m_window = nullptr;
};
