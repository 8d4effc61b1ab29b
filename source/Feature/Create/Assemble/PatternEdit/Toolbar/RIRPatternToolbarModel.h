#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/RIRAsembleElementModel.h"

class BasePattern;
class BaseTrack;
class PatternTrack;
class SingPattern;
class SingTrack;
class SingPatternEditState;
class TrackViewState;
struct Notification;

// The pattern-edit toolbar's model: builds the toolbar in the container the studio reserves
// for it and keeps it in step with the current track and pattern, the arrangement's audio
// selection, the selected notes' languages, the grid and the parameter fetch that pitch mode
// waits for. The one entry through which the studio switches the editor's tool. Talks to the
// toolbar by direct calls and never deletes it. GUI thread only.
class RIRPatternToolbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // Without a container, or with one that has no layout, the model stays inert.
    explicit RIRPatternToolbarModel(QWidget *container = nullptr, QObject *parent = nullptr);
    ~RIRPatternToolbarModel() override;

    static QColor blankColor() { return QColor(47, 52, 64, 128); }

    PatternEditToolbar *pianoToolBar() const { return m_pianoToolBar.data(); }
    int trackIndex() const { return m_trackIndex; }
    int patternIndex() const { return m_patternIndex; }
    bool isWaitingFetchParams() const { return m_isWaitingFetchParams; }

    void updatePatternInfo(int trackIndex, int patternIndex);
    void updateSingPatternInfo();
    // count > 1 shows the several-segments title in the colour of the audio track at
    // trackIndex; otherwise the current audio pattern.
    void updateAudioPatternInfo(int count, int trackIndex);
    bool reloadModule();
    // Shift+Tab: folds or unfolds the editor; at most once per 300 ms.
    void handleTabKey();
    void handleMaxmizePanel();
    // "isMin" and "isMax" of the splitter's state; a missing key reads as false.
    void handleDragPanelPosition(const QJsonObject &state);
    // Clicks the toolbar's control of the tool as its button would: note tools 0 pointer,
    // 1 pen, 2 scissors; pitch tools 0 pen, 1 fixed, 2 eraser, 3 vibrato, 5 smooth.
    // subTool (0 pen, 4 anchor) first switches the pitch pen's menu.
    void switchPatternEditTool(
        PianoTools::ToolMode mode, int toolIndex, std::optional<int> subTool = std::nullopt);
    void enterPitchMode();

    // Follows the live arrangement and piano-roll states; done once the studio exists.
    // Again with other live states, it leaves the old ones.
    void connectEditorStates();

public slots:
    void handleSynthesisStatusChanged();
    void onFetchParamsRequest();
    void onTrackSingerOrRouterChanged(std::shared_ptr<SingTrack> track);
    void onTrackDefaultLanguageChanged(std::shared_ptr<SingTrack> track);
    void onTrackNameChanged(std::shared_ptr<BaseTrack> track);
    void onTrackColorChanged(std::shared_ptr<BaseTrack> track);
    void onTrackCurrentPatternIndexChanged(std::pair<int, int> index);
    void onTrackPatternSelectionChanged();
    void onPatternNameChanged(
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern);
    void onPatternEditSpbChanged();
    void syncToolbarLangBtn();

private:
    void onSingerRouterNotification(const Notification &notification);
    // The current sing track and pattern, each warned about when missing.
    std::shared_ptr<SingTrack> currentSingTrack() const;
    std::shared_ptr<SingPattern> currentSingPattern(const std::shared_ptr<SingTrack> &track) const;
    // Starts the fetch for the pattern; when none could start, the wait ends on the note tool.
    void startOwnFetch(const std::shared_ptr<SingPattern> &pattern);
    void endFetchWait();

    QPointer<PatternEditToolbar> m_pianoToolBar;
    int m_trackIndex = -1;
    int m_patternIndex = -1;
    bool m_isWaitingFetchParams = false;
    // The pattern whose fetch this wait started; a request made while another pattern's
    // fetch ran has none until that one ends.
    std::weak_ptr<SingPattern> m_ownFetchPattern;
    // The toolbar shows the several-segments title of an audio selection.
    bool m_showsSegments = false;
    QElapsedTimer m_lastTabKey;
    QPointer<TrackViewState> m_trackState;
    QPointer<SingPatternEditState> m_editState;
    QList<QMetaObject::Connection> m_stateConnections;
};
