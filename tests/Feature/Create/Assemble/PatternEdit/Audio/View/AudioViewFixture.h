#pragma once

// The audio editor view over the shared audio-editor fixture, shown at 1000 x 400, with
// framing patterns of four bars whose clip is bars 2 and 3 (clip [1920, 5760) inside the
// pattern): f0 on track "b" and f1 on track "c", both at 7680 and loaded. The piano-roll
// grid is switched off, so ticks map to x without snapping. GUI thread only.

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioEditorFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Scene/AudioPatternEditGraphicsScene.h"

namespace audioeditor_test {

class AudioViewFixture : public AudioEditorFixture
{
protected:
    static constexpr int kBar = 1920;

    void SetUp() override
    {
        AudioEditorFixture::SetUp();
        Project *project = Project::instance();
        m_savedCells = project->pianoCells();
        project->setPianoCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
        f0 = framingPattern(b, "f0");
        f1 = framingPattern(c, "f1");

        view = std::make_unique<AudioPatternEditView>(audioState.get());
        view->resize(1000, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        view.reset();
        Project::instance()->setPianoCells(m_savedCells);
        AudioEditorFixture::TearDown();
    }

    std::shared_ptr<AudioPattern> framingPattern(
        const std::shared_ptr<AudioTrack> &track, const QString &name)
    {
        std::shared_ptr<AudioPattern> pattern = addAudioPattern(track, name, 4 * kBar, 4 * kBar);
        pattern->setClipPos(kBar);
        pattern->setClipDur(2 * kBar);
        pattern->setLoadStatus(true, true);
        return pattern;
    }

    void edit(const QSet<AudioTrackPatternPair> &pairs) { audioState->setSelectedPatterns(pairs); }
    void edit(const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &p)
    {
        edit(QSet<AudioTrackPatternPair> {AudioTrackPatternPair(track, p)});
    }

    AudioPatternEditGraphicsScene *audioScene() const { return view->scene(); }
    double viewBegin() const { return view->getTickForViewBegin(); }
    double viewEnd() const { return view->getTickForViewEnd(); }
    double viewCentre() const { return view->getTickForPaintX(view->viewport()->width() / 2.0); }
    double scaleX() const { return view->scaleCalcX()->scaleFactor(); }
    // Scene ticks per viewport pixel at the current zoom.
    double ticksPerPixel() const { return (viewEnd() - viewBegin()) / view->viewport()->width(); }

    std::unique_ptr<AudioPatternEditView> view;
    std::shared_ptr<AudioPattern> f0;
    std::shared_ptr<AudioPattern> f1;

private:
    int m_savedCells = 0;
};

} // namespace audioeditor_test
