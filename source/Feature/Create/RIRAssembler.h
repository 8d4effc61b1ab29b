#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class RIRPatternToolbarModel;
class RIRTopbarModel;
class TrackView;

// Creates and owns the studio's module models and reloads them after a project load.
// So far the transport and pattern-toolbar models and the arrangement's view. GUI thread only.
class RIRAssembler : public QObject
{
    Q_OBJECT

public:
    // The pattern-toolbar model builds its toolbar in patternToolbarContainer (none: the
    // model stays inert). The arrangement's view goes into trackViewContainer (a widget with
    // a layout) once the studio is built, over the arrangement state that lives with the
    // studio window, the assembler's parent; without either there is no view.
    explicit RIRAssembler(QObject *parent = nullptr, QWidget *patternToolbarContainer = nullptr,
        QWidget *trackViewContainer = nullptr);

    // Never null.
    RIRTopbarModel *topbarModel() const { return m_topbarModel; }
    // Never null.
    RIRPatternToolbarModel *patternToolbarModel() const { return m_patternToolbarModel; }
    // Null until the studio is built, or without a container or a studio arrangement state.
    TrackView *trackView() const { return m_trackView; }

    // After a project has loaded: brings the modules and the shared timeline state up to
    // the new project.
    void reloadModules();

private:
    void buildTrackView();

    RIRTopbarModel *m_topbarModel = nullptr;
    QPointer<QWidget> m_trackViewContainer;
    TrackView *m_trackView = nullptr; // owned by its container
    RIRPatternToolbarModel *m_patternToolbarModel = nullptr;
};
