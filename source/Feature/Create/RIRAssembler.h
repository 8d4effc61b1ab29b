#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class RIRPatternEditModel;
class RIRPatternToolbarModel;
class RIRSingerLibModel;
class RIRTopbarModel;
class RIRTrackConfigModel;
class RIRTrackViewModel;
class RIRVisionbarModel;
class TrackView;

namespace Ui {
class MainStudioWidget;
}

// Builds the studio's seven module models, each on its container of the studio window's
// form, owns them, hands them out and reloads them after a project load. The window deletes
// it before its child widgets. GUI thread only.
class RIRAssembler : public QObject
{
    Q_OBJECT

public:
    // In this order: the pattern-edit toolbar on the edit area's toolsWidget, the
    // pattern-edit pages on its bottomWidget, the arrangement on its topWidget, the vision
    // bar on visionBarArea, the singer library on aiPage, the transport on topBarArea and
    // the track configuration on trackControlWidget. Without a form every model is built
    // without a container (and so without widgets).
    explicit RIRAssembler(Ui::MainStudioWidget *form, QObject *parent = nullptr);
    ~RIRAssembler() override;

    // Each the same object for the life of the window; null only once its container has
    // taken it.
    RIRSingerLibModel *singerLibModel() const;
    RIRTopbarModel *topbarModel() const;
    RIRVisionbarModel *visionbarModel() const;
    RIRPatternEditModel *patternEditModel() const;
    RIRTrackViewModel *trackViewModel() const;
    RIRTrackConfigModel *trackConfigModel() const;
    RIRPatternToolbarModel *patternToolbarModel() const;
    // The arrangement's view; null without its container.
    TrackView *trackView() const;

    // After a project has loaded: the singer library, pattern-edit toolbar, transport,
    // vision bar, pattern-edit pages and arrangement reload in that order, the shared
    // timeline state resets (caret to tick 0 of track 0, no tempo marker selected), then the
    // track configuration reloads and the project goes into the arrangement.
    void reloadModules();

private:
    // Owned here and deleted in this order, while the window they were built on is whole;
    // each a child of its container, which may take it first.
    QPointer<RIRSingerLibModel> m_singerLibModel;
    QPointer<RIRTopbarModel> m_topbarModel;
    QPointer<RIRVisionbarModel> m_visionbarModel;
    QPointer<RIRPatternEditModel> m_patternEditModel;
    QPointer<RIRTrackViewModel> m_trackViewModel;
    QPointer<RIRTrackConfigModel> m_trackConfigModel;
    QPointer<RIRPatternToolbarModel> m_patternToolbarModel;
};
