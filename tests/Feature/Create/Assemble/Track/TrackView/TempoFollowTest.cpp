// Audio patterns across a tempo edit: where their sound lands in ticks, how neighbours on one
// track are cut, the preview while the tempo is dragged, and the one undo step of the edit.
#include <gtest/gtest.h>

#include <QList>

#include <memory>
#include <string>

#include "Component/Project/AudioPatternInfo.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

class TempoFollowTest : public ArrangementFixture
{
protected:
    struct Geometry
    {
        int pos;
        int dur;
        int clipPos;
        int clipDur;
    };

    // A new audio track with the patterns, in this order, each with its item.
    std::shared_ptr<AudioTrack> audioTrackWith(const QList<Geometry> &geometries)
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        track->setName("b");
        for (const Geometry &g : geometries) {
            auto info = std::make_shared<AudioPatternInfo>("/none.wav", g.pos, g.dur, 0.0f);
            info->clipPos = g.clipPos;
            info->clipDur = g.clipDur;
            track->appendPattern(std::make_shared<AudioPattern>(info));
        }
        Project::instance()->addTrack(track);
        track->foreachPattern(
            [&](std::shared_ptr<AudioPattern> pattern) { addItem(track, pattern); });
        return track;
    }

    // "pos dur clipPos clipDur" of each pattern; without dur, which a geometry step only
    // ever grows and its undo keeps.
    static std::string geometries(const std::shared_ptr<AudioTrack> &track, bool withDur = true)
    {
        QStringList texts;
        track->foreachPattern([&texts, withDur](std::shared_ptr<AudioPattern> p) {
            texts.append(withDur
                    ? QStringLiteral("%1 %2 %3 %4")
                          .arg(p->pos())
                          .arg(p->dur())
                          .arg(p->clipPos())
                          .arg(p->clipDur())
                    : QStringLiteral("%1 %2 %3").arg(p->pos()).arg(p->clipPos()).arg(p->clipDur()));
        });
        return texts.join(" | ").toStdString();
    }

    static std::string tempos()
    {
        QStringList points;
        for (const auto &point : Project::instance()->tempoInfo())
            points.append(QStringLiteral("%1:%2").arg(point->pos).arg(point->bpm));
        return points.join(' ').toStdString();
    }

    void removeTrack(const std::shared_ptr<AudioTrack> &track)
    {
        track->foreachPattern([this](std::shared_ptr<AudioPattern> pattern) {
            if (PatternBaseGraphicsObject *it = item(pattern)) {
                scene->removePatternItem(it);
                delete it;
            }
        });
        Project::instance()->deleteTrack(track);
    }
};

// The project plays 120 bpm; the file of none of the patterns is loaded, so their length in
// seconds comes from their ticks under the old tempo.
TEST_F(TempoFollowTest, AudioKeepsItsPlaceAndLengthInSecondsAndNeighboursDoNotOverlap)
{
    const struct
    {
        const char *name;
        double bpm;
        QList<Geometry> before;
        std::string after;
    } cases[] = {
        // The visible start stays at 1920; the second of audio before it is 1920 ticks now.
        {"doubled, visible from 1920", 240.0, {{960, 3840, 960, 960}}, "0 7680 1920 1920"},
        {"touching, then the earlier reaches into the later", 240.0,
            {{0, 1920, 0, 1920}, {1920, 1920, 0, 1920}}, "0 3840 0 1920 | 1920 3840 0 3840"},
        // Halved, the audio needs fewer ticks; the content length stays, as every geometry step
        // keeps it. Both start on one tick: cutting the first to the second's start would leave it
        // nothing, so neither is cut.
        {"two starting on one tick", 60.0, {{960, 1920, 960, 960}, {1920, 1920, 0, 1920}},
            "1440 1920 480 480 | 1920 1920 0 960"},
        {"halved, alone", 60.0, {{960, 1920, 0, 1920}}, "960 1920 0 960"},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stack->clear();
        const auto track = audioTrackWith(c.before);
        const std::string before = geometries(track, false);

        TimelineGlobalState::instance()->changeTempoFully(
            {std::make_shared<TempoInfo>(0, c.bpm, false)});
        EXPECT_EQ(geometries(track), c.after);
        ASSERT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_EQ(geometries(track, false), before);
        EXPECT_EQ(tempos(), "0:120");
        removeTrack(track);
    }
}

TEST_F(TempoFollowTest, ThePreviewMovesTheItemsOnlyAndTheNextEditDropsIt)
{
    const auto track = audioTrackWith({{960, 3840, 960, 960}});
    const std::shared_ptr<BasePattern> pattern = track->getPatternAt(0);
    auto *it = dynamic_cast<PatternAudioGraphicsObject *>(item(pattern));
    ASSERT_TRUE(it);
    const QByteArray before = record();
    TimelineGlobalState *global = TimelineGlobalState::instance();

    global->beginUserTempoEdit();
    emit global->tempoUserEditPreviewing({std::make_shared<TempoInfo>(0, 240.0, false)});
    EXPECT_TRUE(it->isPreview());
    EXPECT_EQ(it->previewPos(), 0);
    EXPECT_EQ(it->previewClipPos(), 1920);
    EXPECT_EQ(it->previewClipDur(), 1920);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    global->endUserTempoEdit();

    // The tempo did not change: nothing moves, and a new edit starts without the preview.
    EXPECT_EQ(geometries(track), "960 3840 960 960");
    global->beginUserTempoEdit();
    EXPECT_FALSE(it->isPreview());
    global->endUserTempoEdit();
    removeTrack(track);
}

// The items leave the preview when the edit ends, so they show the project's geometry then
// and after an undo, not the last tempo dragged.
TEST_F(TempoFollowTest, AfterTheEditTheItemsShowTheProjectAgain)
{
    const auto track = audioTrackWith({{960, 3840, 960, 960}});
    auto *it = dynamic_cast<PatternAudioGraphicsObject *>(item(track->getPatternAt(0)));
    ASSERT_TRUE(it);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    const QList<std::shared_ptr<TempoInfo>> doubled {std::make_shared<TempoInfo>(0, 240.0, false)};
    // "preview clip start+length"
    const auto shown = [it] {
        return QStringLiteral("%1 %2+%3")
            .arg(int(it->isPreview()))
            .arg(it->viewPos(false))
            .arg(it->viewDur(false))
            .toStdString();
    };

    // Dragged away and back: the edit ends without a change.
    global->beginUserTempoEdit();
    emit global->tempoUserEditPreviewing(doubled);
    EXPECT_EQ(shown(), "1 1920+1920");
    global->endUserTempoEdit();
    EXPECT_EQ(shown(), "0 1920+960");

    global->beginUserTempoEdit();
    emit global->tempoUserEditPreviewing(doubled);
    global->changeTempoFully(doubled);
    EXPECT_EQ(shown(), "0 1920+1920");
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(shown(), "0 1920+960");
    removeTrack(track);
}

} // namespace
} // namespace arrangement_test
