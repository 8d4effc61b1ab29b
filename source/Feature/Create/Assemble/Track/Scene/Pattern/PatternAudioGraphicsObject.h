#pragma once

#include <QCache>
#include <QImage>
#include <QPointer>

#include <memory>

#include "Component/AudioModel/Waveform.h"
#include "Component/Project/TempoManager.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

class AudioPattern;
class AudioTrack;
class QFileDialog;

// The arrangement's item of an audio pattern. The audio's length is fixed in seconds, so its
// length in ticks follows the tempo where the item stands: moves keep the clip's seconds, and
// clips never reach past the audio's end. The waveform is drawn from the audio model's sample
// source, only for the part on screen; the columns' peaks and the last images are kept while
// their sample edges, the source and the look stay the same. Dragged onto a sing track the
// item asks for a dry-vocal conversion instead of moving. GUI thread only.
class PatternAudioGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    PatternAudioGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
        std::shared_ptr<AudioTrack> track, std::shared_ptr<AudioPattern> pattern,
        QGraphicsItem *parent = nullptr);
    ~PatternAudioGraphicsObject() override;

    // The factory gives this item only an audio pattern and an audio track, or none.
    std::shared_ptr<AudioPattern> pattern() const;
    std::shared_ptr<AudioTrack> track() const;

    // The pattern's load state; false without a pattern.
    bool loaded() const;
    bool loadSuccess() const;
    bool loadFailed() const;

    // Seconds of the pattern's audio; not above 0 until it has been read.
    double audioDur() const { return m_audioDur; }
    // From the engine once loaded, from the file's header before; kept after a failed load.
    void updateAudioDur() const;

    // Whether the item stands over a sing track, where a release converts instead of moving.
    // Never for an action-transparent item.
    bool tendToAcapellaConvert() const;

    // Shows the item under another tempo map until an empty list brings the project's back.
    void setPreviewTempos(const QList<std::shared_ptr<TempoInfo>> &tempos);
    // Drops the kept peaks and wave images and repaints the whole item.
    void clearCache();
    // Whether the item has painted since it was made or since the last clearCache().
    bool hasCachedPicture() const { return m_paintedSinceClear; }

    bool willPreviewDirty() const override { return false; }
    // Over a sing track: a conversion request, and the audio stays where it was.
    void commitPreview(QUndoCommand *parent, PreviewCommitingSessionState &session) override;
    void discardPreview() override;
    // The origin that keeps the clip's offset and length in seconds at the new place. Writes
    // no model value: the content's length follows at the commit.
    void setPreviewPos(int pos) override;
    // The ticks of the whole audio from the (previewed) origin on the live tempo map; the
    // pattern's length while the audio's length is unknown.
    int maxDuration() const override;

    QColor baseColor() const override;
    QColor subColor() const override;
    double painterBaseOpacity() const override;
    TempoManager *tempoManager() const override;
    std::optional<QByteArray> clientLookKey(const QRectF &rect, QPainter *painter) override;
    // Whether a disabled item's wave is drawn again in white under a part selection.
    bool drawsWhiteWave() const;

    // The sample source of the loaded audio; null while it is not loaded successfully.
    virtual std::shared_ptr<Waveform> getWaveform() const;
    // The factor the waveform is drawn with.
    virtual double waveformOpacity() const { return 1.0; }

    // The waveform for a rectangle of device pixels (x from the item's visible start, y from
    // the body's top): one antialiased column per pixel, a centre line per channel.
    QImage getWaveImage(QRect rect, double dpr, const QColor &color) const;
    // Where body texts go: inside the body and on screen.
    QRectF getTextRectFrom(const QRectF &rect) const;
    size_t generateAcapellaConvertPendingTextCacheHash(const QRectF &rect) const;
    void regenerateAcapellaConvertPendingTextCache(const QRectF &rect);

    // Points the pattern at another file and has the engine load it; refused with a toast
    // when the file cannot be read or is shorter than the clip's start offset. Marks the
    // project modified; no undo step.
    void relinkAudio(const QString &path);
    // The open relink dialog; null when none is open.
    QFileDialog *relinkDialog() const;

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;
    // The wave is drawn under the body's rectangle and the texts stay inside it; the selected
    // parts clip themselves.
    bool clipsContentToRoundedBody() const override { return false; }
    // The base's handling, then on the body of a pattern whose audio failed to load the
    // dialog that links another file.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    bool shouldDrawSelectionBackground() const override;
    std::optional<QColor> contentBackgroundColor() const override;

    // The arrangement view's device pixel ratio; 1 without a view.
    double viewDevicePixelRatio() const;
    // Hash of the view's ratio and the rectangle, the key of a text image cache.
    size_t textCacheHash(const QRectF &rect) const;
    // White text with a soft black shadow, elided at the right, for the body.
    QImage shadowedBodyText(const QRectF &rect, const QString &text) const;
    // The device pixels of the body (rect, body coordinates) that lie on screen, x from the
    // item's visible start; the whole body without a view.
    QRect visibleBodyPixels(const QRectF &rect, double dpr) const;
    // The forbidden cursor where pos hits the item, else the view's own: for items the
    // user cannot edit.
    void updateUneditableCursor(const QPointF &pos);

private:
    void openRelinkDialog();
    // Draws image at target, both inside body (body coordinates), clipped to body's rectangle.
    void drawBodyImage(
        QPainter *painter, const QRectF &body, const QRectF &target, const QImage &image) const;
    // The peaks (before the gain) between consecutive sample edges, from the kept columns
    // where a column's two edges and the source are those of the last paint.
    QList<WaveformPeak> columnPeaks(
        const std::shared_ptr<Waveform> &waveform, const QList<int> &edges) const;
    void dropWaveCaches() const;

    // What a column's peak depends on besides its edges: the source and how much of it has
    // peaks (a recording grows in place).
    struct PeakSourceKey
    {
        std::weak_ptr<Waveform> waveform;
        qint64 cachedLength = -1;
        int samples = -1;
        int channels = -1;
        bool matches(const std::shared_ptr<Waveform> &other) const;
    };
    struct WaveImage
    {
        PeakSourceKey source;
        QList<int> edges;
        int first = 0;
        QSize size;
        double dpr = 0.0;
        float gain = 0.0f;
        QImage image;
    };
    // The last two images of an item in one colour, the latest first: a drag swings an item
    // between two places, where its columns may round to other samples.
    struct WaveImages
    {
        WaveImage kept[2];
        qsizetype cost() const
        {
            return std::max<qsizetype>(
                1, kept[0].image.sizeInBytes() + kept[1].image.sizeInBytes());
        }
    };
    // What the sample edges of the last wave's columns were computed from.
    struct TempoPoint
    {
        int pos = 0;
        double bpm = 0.0;
        double time = 0.0;
        bool lerp = false;
        bool operator==(const TempoPoint &other) const
        {
            return pos == other.pos && bpm == other.bpm && time == other.time
                && lerp == other.lerp;
        }
    };
    struct EdgeInputs
    {
        int x = 0;
        int width = -1;
        double dpr = 0.0;
        double x0 = 0.0;
        double ticksPerPixel = 0.0;
        int begin = 0;
        int rate = 0;
        int samples = -1;
        QList<TempoPoint> tempo;
        bool operator==(const EdgeInputs &other) const
        {
            return x == other.x && width == other.width && dpr == other.dpr && x0 == other.x0
                && ticksPerPixel == other.ticksPerPixel && begin == other.begin
                && rate == other.rate && samples == other.samples && tempo == other.tempo;
        }
    };
    mutable EdgeInputs m_edgeInputs;
    mutable int m_edgesFirst = -1;
    mutable QList<int> m_edges;
    mutable PeakSourceKey m_peakSource;
    mutable QList<int> m_peakEdges;
    mutable QList<WaveformPeak> m_peaks;
    static QCache<std::pair<quintptr, QRgb>, WaveImages> &waveImageCache();
    // The colours of this item's images in the shared image cache.
    mutable QList<QRgb> m_waveImageColors;
    mutable QImage m_blankWave;

    mutable double m_audioDur = -1.0;
    size_t m_pendingTextCacheHash = 0;
    QImage m_pendingTextCacheImage;
    TempoManager *m_activeTempoManager;
    TempoManager m_previewTempoManager;
    QPointer<QFileDialog> m_relinkDialog;
    bool m_paintedSinceClear = false;
};
