/*
 * Swaps the shared project's content for one known track and pattern, and puts the saved tracks,
 * tempos, duration and cells back in TearDown. SetUp builds the state, then the view on it, then
 * the scene on both, and ends with selectPattern, which makes the pattern the edited one and
 * scrolls to its start. From there tests turn scene ticks or seconds into viewport columns with
 * xOf and xOfTime, and read the colours from the image that paint returns. The project, the undo
 * stack and the timeline caret are singletons, so tests built on this must not run side by side in
 * one process.
 */
#pragma once

// One audio track holding one audio pattern, edited by a live audio-editor state with the
// audio scene in a plain timeline view at a fixed zoom; the project comes back afterwards.
// GUI thread only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioTrackPatternPair.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/TimelineLeastEditor.h"

namespace audio_scene_test {

// The pattern starts at bar 2 (tick 1920) and is 4 bars long; 120 bpm, so one second is 960
// ticks. The view shows 8 ticks per pixel from the scene's start.
class AudioSceneFixture : public ::testing::Test
{
protected:
    static constexpr int kPatternPos = 1920;
    // 7680 ticks, which is 8 seconds at 960 ticks per second.
    static constexpr int kPatternDur = 4 * 1920;
    static constexpr int kTicksPerPixel = 8;
    static inline const QColor kTrackColor {0xB1, 0x7E, 0xF3};

    void SetUp() override
    {
        Project *project = Project::instance();
        // Taking index 0 until nothing is left saves the tracks in project order, so adding them
        // back one after the other keeps that order.
        while (project->trackCount() > 0)
            m_savedTracks.append(project->deleteTrack(0));
        m_savedTempos = project->tempoInfo();
        m_savedDuration = project->duration();
        m_savedCells = project->pianoCells();
        // A single tempo from tick 0 keeps 960 ticks per second true over the whole project.
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        // 192000 ticks, far beyond the pattern's end at 1920 + 7680 = 9600.
        project->setDuration(100 * 1920);
        project->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
        RIRUndoStack::instance()->clear();
        TimelineGlobalState::instance()->setCaret(0, 0);

        track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(kTrackColor.name()));
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", kPatternPos, kPatternDur, 0.0f);
        // The clip is as long as the content, so nothing of the pattern is cut off.
        info->clipDur = kPatternDur;
        pattern = std::make_shared<AudioPattern>(info);
        track->appendPattern(pattern);
        project->addTrack(track);

        state = std::make_unique<AudioPatternEditState>();
        view = std::make_unique<LeastTimelineView>(
            state.get(), RIRTimelineScaleXAxisCalculator::kNoQuantizeCells, 1e6);
        scene = new AudioPatternEditGraphicsScene(view->scaleCalcX(), state.get(), view.get());
        view->setScene(scene);
        // Factor times base comes to 960 / 8 = 120, so 960 ticks, or one second, take 120 pixels.
        view->scaleCalcX()->setScaleFactor(
            960.0 / view->scaleCalcX()->scaleBase() / kTicksPerPixel);
        // 800 pixels cover at most 6400 ticks, so the end of the 7680 tick pattern lies beyond the
        // right edge.
        view->resize(800, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        selectPattern();
    }

    void TearDown() override
    {
        // The undo commands go first, then the view, then the state the view and scene point to.
        RIRUndoStack::instance()->clear();
        view.reset();
        state.reset();
        Project *project = Project::instance();
        while (project->trackCount() > 0)
            project->deleteTrack(0);
        for (const auto &saved : std::as_const(m_savedTracks))
            project->addTrack(saved);
        project->setTempoInfo(m_savedTempos);
        project->setDuration(m_savedDuration);
        project->setPianoCells(m_savedCells);
        TimelineGlobalState::instance()->setCaret(0, 0);
    }

    // Makes the pattern the edited one and shows the scene from its start.
    void selectPattern()
    {
        state->setSelectedPatterns({AudioTrackPatternPair(track, pattern)});
        // The order matters: the scroll bar's minimum depends on the scene rect, which has to be
        // synced to the newly selected pattern before the view scrolls to it.
        scene->rebuild();
        scene->syncSceneRect();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        // xOf gives the expected columns only when scene x 0 is at the viewport's left, within
        // half a pixel.
        ASSERT_NEAR(view->mapToSceneF(QPointF(0, 0)).x(), 0.0, 0.5);
    }

    void setAnalysis(const BeatAnalyseData &raw)
    {
        pattern->setTempoDetectData(TempoDetectData(raw));
        scene->update();
    }

    // The viewport column of a scene tick, and of scene-local seconds.
    double xOf(double tick) const
    {
        // Scene ticks count from the pattern's start, not the project's: tick 960 lands near
        // column 120.
        return view->mapFromSceneF(QPointF(scene->getPaintXForTick(tick), 0)).x();
    }
    double xOfTime(double seconds) const { return xOf(seconds * 960.0); }
    int height() const { return view->viewport()->height(); }
    int width() const { return view->viewport()->width(); }

    // The viewport as it paints, at a device pixel ratio.
    QImage paint(double dpr = 1.0) const
    {
        // The image is sized in device pixels while the painter works in logical ones: a 600 by
        // 200 viewport at ratio 2 gives 1200 by 400 pixels.
        QImage image(int(width() * dpr), int(height() * dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->render(&painter, QRectF(0, 0, width(), height()), view->viewport()->rect());
        // The painter has to let go of the image before it is returned.
        painter.end();
        return image;
    }

    static QColor pixel(const QImage &image, double x, double y)
    {
        // Takes device pixels and cuts off fractions, so at ratio 2 the logical column 120 is read
        // at x = 240.
        return image.pixelColor(int(x), int(y));
    }

    std::shared_ptr<AudioTrack> track;
    std::shared_ptr<AudioPattern> pattern;
    std::unique_ptr<AudioPatternEditState> state;
    std::unique_ptr<LeastTimelineView> view;
    AudioPatternEditGraphicsScene *scene = nullptr;

private:
    // Holds the only references this fixture has to the tracks while they are out of the project.
    QList<std::shared_ptr<BaseTrack>> m_savedTracks;
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    int m_savedDuration = 0;
    int m_savedCells = 0;
};

} // namespace audio_scene_test
