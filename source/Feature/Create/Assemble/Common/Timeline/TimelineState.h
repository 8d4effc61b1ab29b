#pragma once

#include <QColor>
#include <QCursor>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Component/Project/TempoManager.h"

class QPainter;
class QPainterPath;
class RIRTimelineScaleXAxisCalculator;
class SingPattern;
class TimelineGlobalState;
class TimelineGraphicsScene;
class TimelineView;

// One grid position of a ruler: its scene tick, its global tick and its scene x.
struct RulerCellViewEntity
{
    int sceneTick = 0;
    int globalTick = 0;
    double x = 0.0;
};

// Ruler grid positions in ascending tick order, each position in exactly one list: bar
// lines, then beats that are not bar lines, then grid cells that are neither.
struct RulerCellViewEntitys
{
    QList<RulerCellViewEntity> bars;
    QList<RulerCellViewEntity> beats;
    QList<RulerCellViewEntity> cells;
};

// The state of one time editor (arrangement, piano roll, audio pattern editor). It re-emits
// the global timeline signals in the editor's own terms, so an editor connects to its own
// state only, and it holds the editor's horizontal selection (scene ticks). The shared caret
// is in global ticks. The view attaches itself; the state does not own it. GUI thread only.
// The bar, beat and cell lines of a rect with their pens: drawn at once, or kept with a picture
// of what lies under them and compared against the next paint's.
struct TickCellLines
{
    // [bar, beat, cell][0 under the painter's clip, 1 near the edges under the edge clip]
    QList<QLineF> lines[3][2];
    QPen pens[3];
    bool operator==(const TickCellLines &other) const
    {
        for (int kind = 0; kind < 3; ++kind) {
            if (lines[kind][0] != other.lines[kind][0] || lines[kind][1] != other.lines[kind][1]
                || pens[kind] != other.pens[kind])
                return false;
        }
        return true;
    }
};

class TimelineState : public QObject
{
    Q_OBJECT

public:
    explicit TimelineState(QObject *parent = nullptr);
    ~TimelineState() override;

    // Lets the editor make the selection of a caret click. tick is global.
    virtual void caretSetSelectionHandler(int trackIdx, int tick) = 0;

    static TimelineGlobalState *global();

    TimelineView *view() const;
    // Null without a view.
    TimelineGraphicsScene *scene() const;
    RIRTimelineScaleXAxisCalculator *scaleCalcX() const;
    void setView(TimelineView *view);

    bool isEditActive() const { return m_isEditActive; }
    void setEditActive(bool active);

    // ---- horizontal selection (scene ticks) --------------------------------------------

    std::pair<double, double> horizontalSelectionRange() const { return m_horizontalSelectionRange; }
    double horizontalSelectionExtend() const { return m_horizontalSelectionExtend; }
    bool isHorizontalSelectionRangeValid() const;
    static bool isHorizontalSelectionRangeValid(const std::pair<double, double> &range);
    bool hasHorizontalSelectionRange() const;
    // Narrower than one tick: a caret selection.
    bool isLineSelection() const;
    // The scene's preview while the user drags one, else the stored range; (0, 0) without a
    // view or scene.
    std::pair<double, double> viewHorizontalSelectionRange() const;
    bool hasViewHorizontalSelectionRange() const;
    // Between global ticks and the view's paint x; 0 without a view and a scene.
    double paintXForGlobalTick(double tick) const;
    double globalTickForPaintX(double x) const;

    // ---- caret and playback ------------------------------------------------------------

    int caretTrack() const;
    // The caret in this editor's scene ticks; needs a view with a scene.
    int caretTick() const;
    int globalCaretTick() const;
    // tick is a scene tick; needs a view with a scene. The handler is called with the
    // global tick whenever callHandler is set, also when the caret did not move.
    void askCaretChange(int trackIdx, int tick, bool callHandler);
    void tryChangePlaybackPositionToCaret(bool force);
    bool isPlaying() const;
    // Seconds.
    double currPlaybackPosition() const;
    bool shouldDrawPlayheads() const;
    bool isAutoPage();
    bool isRendering() const;
    bool hasPatternRendered(std::shared_ptr<SingPattern> pattern) const;
    bool patternNeedRendering(std::shared_ptr<SingPattern> pattern) const;
    // tick is global.
    bool expandProjectWhenNeeded(int tick);

    // ---- tempo marker selection (the global one) ---------------------------------------

    QSet<int> selectedTempoIndex(TempoManager *tempoManager) const;
    void setSelectedTempoIndex(const QSet<int> &indexes, TempoManager *tempoManager);
    bool isTempoSelected(int index, TempoManager *tempoManager) const;
    void setTempoSelected(int index, bool selected, TempoManager *tempoManager);
    void clearSelectedTempo();
    bool haveTempoSelection() const;
    std::shared_ptr<const TempoManager::Tempo> lastSelectTriggeredTempo() const;
    int lastSelectTriggeredTempoID(TempoManager *tempoManager) const;
    void setLastSelectTriggeredTempoID(int index, TempoManager *tempoManager);

    // ---- cursor and painting -----------------------------------------------------------

    // Needs a view (its device pixel ratio).
    QCursor cursorFactory(CursorFactory::QovCustomCursors kind) const;
    void setViewCursor(Qt::CursorShape shape);
    void setViewCursor(CursorFactory::QovCustomCursors kind);
    void setViewCursor(const QCursor &cursor);
    void unsetViewCursor();
    // The custom kind last set, or Invalid when a plain shape was set last.
    CursorFactory::QovCustomCursors rememberedCustomCursor() const;
    bool isFractionalScaling() const;

    // Paints the bar, beat and cell lines of rect (scene coordinates). The functions map
    // scene x to scene tick, scene tick to scene x, scene tick to global tick and back. With
    // edgeClip, the lines closer than edgeBand to rect's left or right are drawn under that
    // clip path instead of the painter's clip (a rounded body clipped only at its corners).
    void drawTickCellLines(QPainter *painter, const QRectF &rect,
        const std::function<double(double)> &xToTick, const std::function<double(double)> &tickToX,
        const std::function<double(double)> &sceneToGlobal,
        const std::function<double(double)> &globalToScene, const QColor &background,
        const QColor &line, const QPainterPath *edgeClip = nullptr, double edgeBand = 0.0) const;
    // The same in two steps: the lines (pens as painter's device wants them; withEdges sorts
    // out the lines near the sides), then drawing them.
    TickCellLines tickCellLines(QPainter *painter, const QRectF &rect,
        const std::function<double(double)> &xToTick, const std::function<double(double)> &tickToX,
        const std::function<double(double)> &sceneToGlobal,
        const std::function<double(double)> &globalToScene, const QColor &background,
        const QColor &line, bool withEdges, double edgeBand) const;
    static void drawTickCellLines(
        QPainter *painter, const TickCellLines &lines, const QPainterPath *edgeClip);

    // The grid positions between two scene x; cached for the same span, zoom and grid.
    RulerCellViewEntitys calcRulerCellViewEntitys(double x1, double x2);

signals:
    void reloadModuleAsked();
    void tempoChanged();
    void beatsPerBarChanged();
    void isPlayingIsAboutToChange();
    void isPlayingChanged();
    // Seconds.
    void currPlaybackPositionChanged(double newValue, double oldValue);
    void shouldDrawPlayheadsChanged();
    void tempoSelectionChanged();
    void renderStateChanged();
    void userCellChanged();
    void horizontalSelectionRangeChanged(std::pair<double, double> oldValue,
        std::pair<double, double> newValue, double oldExtend, double newExtend);
    void viewHorizontalSelectionRangeChanged();
    void projectDurationExpanded();
    // Scene ticks of this editor.
    void caretChanged(int oldTrackIdx, int oldTick, int newTrackIdx, int newTick);
    void applyLoopRangeAsked();
    void isEditActiveChanged();

public slots:
    void setHorizontalSelectionRange(
        std::pair<double, double> newHorizontalSelection, double extend = 0);
    void setHorizontalSelectionRange(double begin, double end, double extend = 0);
    void clearHorizontalSelectionRange();
    void deleteSelectedTempo();

private slots:
    void applyLoopRange();

private:
    void connectWithGlobal();
    void onReloadModuleAsked();

    struct RulerCellCacheKey
    {
        double a = 0.0;
        double b = 0.0;
        int step = 0;
        int bar = 0;
        double begin = 0.0;
        bool operator==(const RulerCellCacheKey &other) const;
    };

    bool m_isEditActive = true;
    QPointer<TimelineView> m_view;
    bool m_autoPageCache = false;
    std::variant<CursorFactory::QovCustomCursors, Qt::CursorShape> m_viewCursor =
        CursorFactory::QovCustomCursors::Normal;
    std::pair<double, double> m_horizontalSelectionRange{0.0, 0.0};
    double m_horizontalSelectionExtend = 0.0;
    bool m_hasRulerCellCache = false;
    RulerCellCacheKey m_rulerCellCacheKey;
    RulerCellViewEntitys m_rulerCellCache;
};
