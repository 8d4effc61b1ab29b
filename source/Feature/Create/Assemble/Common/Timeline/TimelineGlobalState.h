#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"

class QActionGroup;
class QMenu;
class QPropertyAnimation;
class QTimer;
class QWidget;
class SingPattern;

// The timeline state that every time editor shares: caret, published playback position,
// playhead visibility, project length in seconds, the tempo marker selection, the
// rendering hint and caret blink animations, and the grid menu. Editors reach it through
// their own TimelineState, which re-emits its signals. GUI thread only.
class TimelineGlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double renderingHintAnimatedEntity READ renderingHintAnimatedEntity WRITE
            setRenderingHintAnimatedEntity RESET resetRenderingHintAnimatedEntity NOTIFY
                renderingHintAnimatedEntityChanged)
    Q_PROPERTY(double caretBlinkingEntity READ caretBlinkingEntity WRITE setCaretBlinkingEntity
            RESET resetCaretBlinkingEntity NOTIFY caretBlinkingEntityChanged)

public:
    using TempoPtr = std::shared_ptr<const TempoManager::Tempo>;
    using TempoSet = QSet<TempoPtr>;
    // A signal of this class without arguments (the grid menu's change signal).
    using CellChangedSignal = void (TimelineGlobalState::*)();

    static TimelineGlobalState *instance();

    explicit TimelineGlobalState(QObject *parent = nullptr);
    ~TimelineGlobalState() override;

    // Stops both animations, detaches them from this object and deletes them; the
    // properties keep their last values. Called by the application's ordered exit.
    void cleanUp();
    // After a project load: the caret goes to (0, 0) (signalled only when it moved) and the
    // tempo marker selection is cleared.
    void reset();

    // ---- caret and playback ----------------------------------------------------------

    int caretTick() const { return m_caretTick; }
    int caretTrack() const { return m_caretTrack; }
    // Moves the caret and emits caretChanged when it moved. Ticks are global.
    void setCaret(int trackIdx, int tick);
    // Stores the caret tick without a signal.
    void setCaretTick(int tick) { m_caretTick = tick; }
    double currPlaybackPosition() const { return m_playbackPosition; }
    bool shouldDrawPlayheads() const { return m_shouldDrawPlayheads; }

    // Milliseconds of a monotonic clock that the position filter measures engine reports
    // with; an empty function restores the steady clock.
    static void setElapsedClockForTests(std::function<qint64()> clock);

    // ---- project length --------------------------------------------------------------

    // The project's length in seconds, cached when a project loads, the tempo changes or
    // the project grows; 0 before the first project. Without a cache (after an unload) it
    // is computed now, with a warning.
    double projectSecDuration() const;
    // Lengthens the project to whole bars, at least 20 bars past tick, once tick comes
    // within 10 bars of its end. Whether it did.
    bool expandProjectWhenNeeded(int tick);

    // ---- rendering -------------------------------------------------------------------

    // False without a synthesis group or while a piece under the visible clip still has to
    // be sung.
    bool hasPatternRendered(const std::shared_ptr<SingPattern> &pattern) const;
    bool patternNeedRendering(const std::shared_ptr<SingPattern> &pattern) const;

    // ---- tempo marker selection ------------------------------------------------------

    // Indices in the map of the selected markers; markers no longer in the map are left out.
    QSet<int> selectedTempoIndex(TempoManager *tempoManager) const;
    void setSelectedTempoIndex(const QSet<int> &indexes, TempoManager *tempoManager);
    void setSelectedTempo(const TempoSet &tempos);
    bool isTempoSelected(int index, TempoManager *tempoManager) const;
    bool isTempoSelected(const TempoPtr &tempo) const;
    void setTempoSelected(int index, bool selected, TempoManager *tempoManager);
    void setTempoSelected(const TempoPtr &tempo, bool selected);
    bool haveTempoSelection() const { return !m_selectedTempos.isEmpty(); }
    void clearSelectedTempo();
    TempoPtr lastSelectTriggeredTempo() const { return m_lastSelectTriggeredTempo; }
    int lastSelectTriggeredTempoID(TempoManager *tempoManager) const;
    void setLastSelectTriggeredTempoID(int index, TempoManager *tempoManager);
    void resetLastSelectTriggeredTempo() { m_lastSelectTriggeredTempo.reset(); }

    // Replaces the whole tempo map as one undo step; a list without a usable tempo is
    // refused with a warning and changes nothing.
    void changeTempoFully(const QList<std::shared_ptr<TempoInfo>> &tempoInfos);

    // ---- user tempo edits ------------------------------------------------------------

    // Begin and End always pair: beginUserTempoEdit emits tempoUserEditBegin only when no
    // user tempo edit is open, endUserTempoEdit emits tempoUserEditEnd only when one is.
    void beginUserTempoEdit();
    void endUserTempoEdit();
    bool isUserTempoEditOpen() const { return m_userTempoEditOpen; }

    // ---- animated properties ---------------------------------------------------------

    double renderingHintAnimatedEntity() const { return m_renderingHintAnimatedEntity; }
    void setRenderingHintAnimatedEntity(double value);
    void resetRenderingHintAnimatedEntity();
    double caretBlinkingEntity() const { return m_caretBlinkingEntity; }
    void setCaretBlinkingEntity(double value);
    void resetCaretBlinkingEntity();

    // ---- grid menu -------------------------------------------------------------------

    // The grid menu with its exclusive action group (owned by the menu); choosing an entry
    // calls setCell with its value.
    static std::pair<QMenu *, QActionGroup *> createCellControlMenuImpl(
        std::function<void(int)> setCell, QWidget *parent);
    // The same menu, whose check follows currentCell() whenever cellChangedSignal fires,
    // for as long as the menu lives. The caller owns the menu.
    QMenu *createCellControlMenu(std::function<int()> currentCell,
        std::function<void(int)> setCell, CellChangedSignal cellChangedSignal, QWidget *parent);

public slots:
    void deleteSelectedTempo();

signals:
    void isPlayingIsAboutToChange();
    void isPlayingChanged();
    void currPlaybackPositionChanged(double newValue, double oldValue);
    void userResetPlaybackPositionAsked();
    void shouldDrawPlayheadsChanged();
    void renderStateChanged();
    void renderingHintAnimatedEntityChanged();
    void caretBlinkingEntityChanged();
    void caretChanged(int oldTrackIdx, int oldTick, int newTrackIdx, int newTick);
    void tempoAboutToChange();
    void tempoChanged();
    void tempoSelectionChanged();
    void tempoUserEditBegin();
    void tempoUserEditPreviewing(const QList<std::shared_ptr<TempoInfo>> &tempoInfos);
    void tempoUserEditEnd();
    void deleteSelectedTempoAsked();
    void beatsPerBarChanged();
    void projectDurationExpanded();
    void trackCellChanged();
    void pianoCellChanged();
    void loopChanged();

private slots:
    void scheduleRenderingAnimation();
    void scheduleCaretBlinkingAnimation();
    // Input or a caret move: the caret blinks again, for a while.
    void wakeCaretBlink();
    void updateShouldDrawPlayheads();

protected:
    // Keys, clicks and wheel turns in the studio window wake the caret's blink.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The engine and the synthesis manager are built on this object (their models ask for
    // it while being built), so they are wired once the studio window exists.
    void connectServices();
    void connectMainWindowActivation();
    void filterPlaybackPosition(double seconds);
    void onPlayingChanged();
    void onFocusChanged();
    void updateProjectDurationCache();
    // Markers that a tempo change (an undo, a replaced map) took out of the project's map
    // leave the selection.
    void dropTemposLeftTheMap();
    static qint64 elapsedClockMs();

    int m_caretTick = 0;
    int m_caretTrack = 0;
    double m_playbackPosition = 0.0;
    bool m_shouldDrawPlayheads = false;
    double m_renderingHintAnimatedEntity = 1.0;
    QPropertyAnimation *m_renderingHintAnimation = nullptr;
    double m_caretBlinkingEntity = 1.0;
    QPropertyAnimation *m_caretBlinkAnimation = nullptr;
    // Runs from the last input to the window; when it fires the caret rests (solid).
    QTimer *m_caretBlinkRest = nullptr;
    bool m_caretBlinkResting = false;
    TempoSet m_selectedTempos;
    TempoPtr m_lastSelectTriggeredTempo;
    // Start of the report timer in elapsedClockMs(); -1 while invalid.
    qint64 m_reportTimerStartMs = -1;
    double m_projectDurationCache = 0.0;
    bool m_userTempoEditOpen = false;
    bool m_servicesConnected = false;
    QPointer<QObject> m_activationSource;
};
