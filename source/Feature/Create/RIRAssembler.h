#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class RIRPatternEditModel;
class RIRPatternToolbarModel;
class RIRTopbarModel;
class RIRTrackViewModel;
class TrackView;

// Creates and owns the studio's module models and reloads them after a project load.
// So far the pattern-toolbar, pattern-edit, arrangement and transport models. GUI thread only.
class RIRAssembler : public QObject
{
    Q_OBJECT

public:
    // The pattern-toolbar model builds its toolbar in patternToolbarContainer, the
    // arrangement model its view in trackViewContainer, the pattern-edit panel its pages in
    // patternEditContainer; a null container leaves that model without widgets. The
    // arrangement state exists in every case.
    explicit RIRAssembler(QObject *parent = nullptr, QWidget *patternToolbarContainer = nullptr,
        QWidget *trackViewContainer = nullptr, QWidget *patternEditContainer = nullptr);
    ~RIRAssembler() override;

    // Never null.
    RIRPatternToolbarModel *patternToolbarModel() const { return m_patternToolbarModel; }
    // Null only once its container is gone.
    RIRPatternEditModel *patternEditModel() const;
    // Null only once its container is gone.
    RIRTrackViewModel *trackViewModel() const;
    // Never null.
    RIRTopbarModel *topbarModel() const { return m_topbarModel; }
    // The arrangement's view; null without its container.
    TrackView *trackView() const;

    // After a project has loaded: brings the modules and the shared timeline state up to
    // the new project, then puts the project into the arrangement.
    void reloadModules();

private:
    RIRPatternToolbarModel *m_patternToolbarModel = nullptr;
    // Owned here, but a child of its container, which may take it first.
    QPointer<RIRPatternEditModel> m_patternEditModel;
    // Owned here, but a child of its container, which may take it first.
    QPointer<RIRTrackViewModel> m_trackViewModel;
    RIRTopbarModel *m_topbarModel = nullptr;
};
