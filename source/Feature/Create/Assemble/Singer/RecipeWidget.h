#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class SingTrack;
class TrackViewState;

// The voice-mix editor of a sing track in the track configuration panel. So far it keeps
// what it was asked to show (track, frame colour, the avatar drop hint) and draws an empty
// frame in the track's colour; the mix itself is not edited yet. GUI thread only.
class RecipeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeWidget(QWidget *parent = nullptr);
    ~RecipeWidget() override;

    // Colours the frame.
    void syncTrackInfo(const QColor &color);
    // Loads the track's mix; a null track clears it.
    void syncSingerMixInfo(std::shared_ptr<SingTrack> track, TrackViewState *state);
    // Refresh parts of the editor from the loaded track.
    void updateComposition();
    void addComposition();
    void deleteComposition();
    void updateSingerMixBasicInfo();
    void syncInfoState();
    // Scrolls the seed area while a seed is dragged near the left (true) or right edge.
    void seedDragMoveOnLeft(bool onLeft);
    // Shows or hides the hint that a singer dropped here becomes the track's voice.
    void setSingerDragForAvatar(bool show);
    void updateSeedImage(long long seedCode);

    std::shared_ptr<SingTrack> singTrack() const { return m_track.lock(); }
    TrackViewState *trackState() const { return m_state; }
    QColor frameColor() const { return m_frameColor; }
    bool isSingerDragForAvatar() const { return m_singerDragForAvatar; }
    // The edge the last seed-drag scroll went toward; none before the first.
    std::optional<bool> lastSeedDragMoveOnLeft() const { return m_lastSeedDragMoveOnLeft; }
    int seedDragMoveCount() const { return m_seedDragMoveCount; }
    // The code of the last seed whose image was refreshed; 0 before the first.
    long long lastUpdatedSeedCode() const { return m_lastUpdatedSeedCode; }

public Q_SLOTS:
    // Adds a seed double-clicked in the seed list to the mix.
    void handleVoiceSeedsDblClk(long long routerId, long long seedCode);

Q_SIGNALS:
    void recipeSeedsRemoved(QList<long long> seedCodes);
    void recipeSeedsAdded(QList<long long> seedCodes);
    void canSelectMod(bool canSelect);
    void seedDragging(bool dragging);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::weak_ptr<SingTrack> m_track;
    QPointer<TrackViewState> m_state;
    QColor m_frameColor;
    bool m_singerDragForAvatar = false;
    std::optional<bool> m_lastSeedDragMoveOnLeft;
    int m_seedDragMoveCount = 0;
    long long m_lastUpdatedSeedCode = 0;
};
