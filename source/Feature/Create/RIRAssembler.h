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
// form, owns them and reloads them after a project load. GUI thread only.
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

    // Each null only once its container has taken it.
    RIRPatternToolbarModel *patternToolbarModel() const;
    RIRPatternEditModel *patternEditModel() const;
    RIRTrackViewModel *trackViewModel() const;
    RIRVisionbarModel *visionbarModel() const;
    RIRSingerLibModel *singerLibModel() const;
    RIRTopbarModel *topbarModel() const;
    RIRTrackConfigModel *trackConfigModel() const;
    // The arrangement's view; null without its container.
    TrackView *trackView() const;

    // After a project has loaded: the singer library, transport, vision bar, pattern-edit
    // pages and arrangement reload in that order, the shared timeline state resets, then
    // the track configuration reloads and the project goes into the arrangement.
    void reloadModules();

private:
    // Owned here; each a child of its container, which may take it first.
    QPointer<RIRPatternToolbarModel> m_patternToolbarModel;
    QPointer<RIRPatternEditModel> m_patternEditModel;
    QPointer<RIRTrackViewModel> m_trackViewModel;
    QPointer<RIRVisionbarModel> m_visionbarModel;
    QPointer<RIRSingerLibModel> m_singerLibModel;
    QPointer<RIRTopbarModel> m_topbarModel;
    QPointer<RIRTrackConfigModel> m_trackConfigModel;
};
