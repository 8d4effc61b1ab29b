#pragma once

#include <QObject>

class QWidget;
class RIRPatternToolbarModel;
class RIRTopbarModel;

// Creates and owns the studio's module models and reloads them after a project load.
// So far the transport and pattern-toolbar models. GUI thread only.
class RIRAssembler : public QObject
{
    Q_OBJECT

public:
    // The pattern-toolbar model builds its toolbar in patternToolbarContainer (none: the
    // model stays inert).
    explicit RIRAssembler(QObject *parent = nullptr, QWidget *patternToolbarContainer = nullptr);

    // Never null.
    RIRTopbarModel *topbarModel() const { return m_topbarModel; }
    // Never null.
    RIRPatternToolbarModel *patternToolbarModel() const { return m_patternToolbarModel; }

    // After a project has loaded: brings the modules and the shared timeline state up to
    // the new project.
    void reloadModules();

private:
    RIRTopbarModel *m_topbarModel = nullptr;
    RIRPatternToolbarModel *m_patternToolbarModel = nullptr;
};
