// The sing pattern item: the notes thumbnail, the extension before the origin and the
// re-synthesis rule of previews, against the arrangement fixture's live project.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <tuple>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "support/LogCapture.h"

namespace arrangement_test {
namespace {

const QRgb kNote = qRgb(0x1A, 0x1E, 0x27);
const QRgb kDisabled = qRgb(0x64, 0x68, 0x76);

using NoteSpec = std::tuple<int, int, int>; // pos, dur, pitch

std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, int pitch)
{
    return std::make_shared<SingNoteInfo>(pos, dur, pitch, QStringLiteral("la"), Syllable(),
        LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0);
}

class PatternSingGraphicsObjectTest : public ArrangementFixture
{
protected:
    // A 1920-tick pattern with the notes on track t, with its item.
    std::shared_ptr<SingPattern> patternOnT(const QList<NoteSpec> &notes)
    {
        QList<std::shared_ptr<SingNoteInfo>> infos;
        for (const auto &[pos, dur, pitch] : notes)
            infos.append(noteInfo(pos, dur, pitch));
        auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            "p", 0, 1920, 0, 1920, true, infos, ParametersInfo()));
        t->appendPattern(pattern);
        addItem(t, pattern);
        return pattern;
    }

    // (first row, row count) of the pixels of that colour in the image column at item x.
    static std::pair<int, int> run(const QImage &image, double x, QRgb colour)
    {
        const int column = int(x) + 2;
        int first = -1;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(column, y) != colour)
                continue;
            if (first < 0)
                first = y;
            ++count;
        }
        return {first, count};
    }
};

TEST_F(PatternSingGraphicsObjectTest, ExtendingARecordKeepsItsContentInPlaceInTime)
{
    const auto make = [] {
        ParametersInfo params;
        params.anchorGroups = {{AnchorInfo(100, 60, 1), AnchorInfo(200, 62, 1)}};
        params.energy = {std::make_shared<DataParamInfo>(50, QList<float> {0.5f, 0.6f})};
        params.vuv = {std::make_shared<DataParamInfo>(10, QList<float> {1.0f})};
        // The clip ends at the content's end, starting 480 ticks into it.
        return std::make_shared<SingPatternInfo>(
            "r", 2000, 1920, 480, 1440, true, QList {noteInfo(600, 480, 60)}, params);
    };
    const struct
    {
        const char *name;
        int ticks;
        int pos, dur, clipDur, notePos, anchorPos, energyOffset, vuvOffset;
    } cases[] = {
        {"nothing", 0, 2000, 1920, 1440, 600, 100, 50, 10},
        {"toward the start", -960, 1040, 2880, 2400, 1560, 1060, 1010, 970},
        {"toward the end", 480, 2000, 1920, 1920, 600, 100, 50, 10},
        {"toward the end past the content", 960, 2000, 2400, 2400, 600, 100, 50, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = make();
        const auto sharedNote = info->notes.first();
        const auto sharedSegment = info->parameters.energy.first();
        TrackUtils::extendSingPatternInfo(info, c.ticks);
        EXPECT_EQ(info->pos, c.pos);
        EXPECT_EQ(info->dur, c.dur);
        EXPECT_EQ(info->clipPos, 480);
        EXPECT_EQ(info->clipDur, c.clipDur);
        EXPECT_EQ(info->notes.first()->pos, c.notePos);
        EXPECT_EQ(info->parameters.anchorGroups.first().first().pos, c.anchorPos);
        EXPECT_EQ(info->parameters.anchorGroups.first().last().pos, c.anchorPos + 100);
        EXPECT_EQ(info->parameters.energy.first()->offset, c.energyOffset);
        EXPECT_EQ(info->parameters.energy.first()->values, QList<float>({0.5f, 0.6f}));
        EXPECT_EQ(info->parameters.vuv.first()->offset, c.vuvOffset);
        // Sub-records other copies may share are left as they were.
        EXPECT_EQ(sharedNote->pos, 600);
        EXPECT_EQ(sharedSegment->offset, 50);
    }
}

TEST_F(PatternSingGraphicsObjectTest, ExtendingBeforeTheProjectStartIsReported)
{
    const auto info = std::make_shared<SingPatternInfo>(
        "r", 100, 1920, 0, 1920, true, QList {noteInfo(0, 480, 60)}, ParametersInfo());
    LogCapture log;
    TrackUtils::extendSingPatternInfo(info, -200);
    EXPECT_TRUE(log.contains("info->pos >= 0"));
    EXPECT_EQ(info->notes.first()->pos, 200);
}

TEST_F(PatternSingGraphicsObjectTest, DraggingTheLeftEdgeBeforeTheOriginIsOneFullChange)
{
    // s1: origin 3840, one note at 0; an anchor group at 100 .. 200.
    auto record = s1->singInfo();
    record->parameters.anchorGroups = {{AnchorInfo(100, 60, 1), AnchorInfo(200, 62, 1)}};
    s1->applyInfo(record);
    PatternBaseGraphicsObject *it = item(s1);
    ASSERT_TRUE(it->canExtendTowardBegin());
    it->setSelected(true);
    it->beginPreview();
    it->setPreviewClipPos(-960);
    it->setPreviewClipDur(1920 + 960);
    it->updatePosition();
    ASSERT_TRUE(it->canCommitPreview());
    ASSERT_TRUE(scene->commitPreviews(nullptr));

    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    const QUndoCommand *step = stack->command(0);
    int fullChanges = 0;
    int geometryChanges = 0;
    for (int i = 0; i < step->childCount(); ++i) {
        fullChanges += dynamic_cast<const SingPatternFullChangeCommand *>(step->child(i)) ? 1 : 0;
        geometryChanges += dynamic_cast<const PatternGeometryCommand *>(step->child(i)) ? 1 : 0;
    }
    EXPECT_EQ(fullChanges, 1);
    EXPECT_EQ(geometryChanges, 0);

    EXPECT_EQ(s1->pos(), 2880);
    EXPECT_EQ(s1->clipPos(), 0);
    EXPECT_EQ(s1->clipDur(), 2880);
    EXPECT_GE(s1->dur(), 2880);
    ASSERT_EQ(s1->noteCount(), 1);
    EXPECT_EQ(s1->getNoteAt(0)->pos(), 960);
    EXPECT_EQ(s1->pitchDeltaAnchors().info().first().first().pos, 1060);
    EXPECT_EQ(item(s1)->pos().x(), widthOf(2880));

    stack->undo();
    EXPECT_EQ(s1->pos(), 3840);
    EXPECT_EQ(s1->clipDur(), 1920);
    EXPECT_EQ(s1->getNoteAt(0)->pos(), 0);
    EXPECT_EQ(s1->pitchDeltaAnchors().info().first().first().pos, 100);
}

TEST_F(PatternSingGraphicsObjectTest, OnlyNewTicksOrAnotherTrackNeedSynthesisAgain)
{
    PatternBaseGraphicsObject *it = item(s1); // content 1920, clip 0 .. 1920
    const struct
    {
        const char *name;
        int trackIndex, pos, clipPos, clipDur;
        bool dirty;
    } cases[] = {
        {"unchanged", 0, 3840, 0, 1920, false},
        {"moved on its track", 0, 6000, 0, 1920, false},
        {"shortened at the end", 0, 3840, 0, 960, false},
        {"shortened at the start", 0, 3840, 960, 960, false},
        {"lengthened past the content", 0, 3840, 0, 1921, true},
        {"on another track", 2, 3840, 0, 1920, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        it->beginPreview();
        it->setPreviewTrackIndex(c.trackIndex);
        it->setPreviewPos(c.pos);
        it->setPreviewClipPos(c.clipPos);
        it->setPreviewClipDur(c.clipDur);
        EXPECT_EQ(it->willPreviewDirty(), c.dirty);
        it->discardPreview();
    }
    // A pattern its track does not hold yet (a paste) is always synthesised.
    s->deletePattern(s->getPatternIndex(s1));
    it->beginPreview();
    EXPECT_TRUE(it->willPreviewDirty());
    it->discardPreview();
}

TEST_F(PatternSingGraphicsObjectTest, OnePitchIsOneCentredRowOfEightPixels)
{
    const auto p = patternOnT({{0, 480, 62}, {480, 480, 62}});
    PatternBaseGraphicsObject *it = item(p);
    const QRectF body = it->clientAreaRect();
    ASSERT_GT(body.height(), 8.0);
    const auto [first, count] = run(render(it), widthOf(240), kNote);
    EXPECT_EQ(count, 8);
    EXPECT_NEAR(first + count / 2.0, body.center().y() + 2, 1.0);
}

TEST_F(PatternSingGraphicsObjectTest, NotesOfAWideRangeStayAtLeastOnePixelTallAndWide)
{
    // 128 rows in a body of fewer pixels; the second note is one tick long.
    const auto p = patternOnT({{0, 480, 127}, {960, 1, 0}});
    PatternBaseGraphicsObject *it = item(p);
    ASSERT_LT(it->clientAreaRect().height(), 128.0);
    ASSERT_LT(widthOf(1), 1.0);
    const QImage image = render(it);
    const auto [topRow, topCount] = run(image, widthOf(240), kNote);
    EXPECT_EQ(topCount, 1);
    EXPECT_EQ(topRow, int(it->clientAreaRect().top()) + 2);
    // A one-pixel note lands on the pixel column next to its fractional x or on its own.
    std::pair<int, int> bottom = run(image, widthOf(960) - 1, kNote);
    for (int dx = 0; dx <= 1 && bottom.second == 0; ++dx)
        bottom = run(image, widthOf(960) + dx, kNote);
    const auto [bottomRow, bottomCount] = bottom;
    EXPECT_EQ(bottomCount, 1);
    EXPECT_GT(bottomRow, topRow + it->clientAreaRect().height() / 2);
}

TEST_F(PatternSingGraphicsObjectTest, ANoteChangeInOnePatternRescalesEveryThumbnailOfTheTrack)
{
    // s0 (pitch 60) and s1 (pitch 64) share track s's range of five rows.
    PatternBaseGraphicsObject *other = item(s0);
    const auto before = run(render(other), widthOf(240), kNote);
    ASSERT_EQ(before.second, 8);

    s1->insertNote(1, noteInfo(960, 480, 100));
    emit state->pianoViewNoteChanged(s, s1);
    const auto after = run(render(other), widthOf(240), kNote);
    EXPECT_LT(after.second, 8);
    EXPECT_GT(after.second, 0);
    EXPECT_EQ(state->getTrackMaxPitch(s), 100);
    EXPECT_EQ(state->getTrackMinPitch(s), 60);
    EXPECT_EQ(state->getTrackMaxPitch(t), -1);
}

TEST_F(PatternSingGraphicsObjectTest, ADisabledPatternShowsGreyNotesAndWhiteOnesWhereSelected)
{
    s0->setEnabled(false);
    state->setHorizontalSelectionRange(0, 240);
    state->setVerticalSelection({0, 0});
    const QImage image = render(item(s0)); // the note covers 0 .. 480
    const auto [greyRow, greyCount] = run(image, widthOf(360), kDisabled);
    EXPECT_EQ(greyCount, 8);
    const int column = int(widthOf(120)) + 2;
    EXPECT_EQ(image.pixel(column, greyRow + 4), qRgb(255, 255, 255));
    EXPECT_EQ(run(image, widthOf(120), kNote).second, 0);
}

TEST_F(PatternSingGraphicsObjectTest, OnlyVisibleNotesOfAScrolledClipArePainted)
{
    // Clipped to its second half, the pattern shows only its second note.
    const auto p = patternOnT({{0, 480, 60}, {960, 480, 62}});
    p->setClipPos(960);
    p->setClipDur(960);
    PatternBaseGraphicsObject *it = item(p);
    it->updatePosition();
    const QImage image = render(it);
    const auto [row, count] = run(image, widthOf(240), kNote);
    EXPECT_EQ(count, 8);
    // The higher note is the one on top of the two rows.
    EXPECT_LT(row, it->clientAreaRect().center().y() + 2);
}

TEST_F(PatternSingGraphicsObjectTest, ThePianoRollWindowShowsWhileThePianoRollIsShownAndFollowsIt)
{
    PatternBaseGraphicsObject *it = item(s0);
    const QImage plain = render(it);
    SingPatternEditState editState;
    SingPatternEditView pianoView(&editState);
    pianoView.resize(600, 300);
    editState.setCurrPattern(s, s0);
    state->setCurrentPattern(s, s0);
    EXPECT_EQ(render(it), plain) << "hidden piano roll";

    pianoView.show();
    ASSERT_TRUE(pianoView.viewVisible());
    pianoView.alignSemitoneToY(62, pianoView.viewport()->height() / 2.0);
    ASSERT_GT(pianoView.getSemitoneForViewTop(), 64);
    ASSERT_LT(pianoView.getSemitoneForViewBottom(), 60);
    ASSERT_LT(pianoView.getTickForViewBegin(), 480);
    ASSERT_GT(pianoView.getTickForViewEnd(), 1200);
    // The window covers the body's rows here; the top row holds no note of s0.
    const int y = int(it->clientAreaRect().top()) + 2 + 3;
    const auto at = [y](const QImage &image, double x) { return image.pixel(int(x) + 2, y); };
    const QImage shown = render(it);
    EXPECT_NE(at(shown, widthOf(1200)), at(plain, widthOf(1200)));

    // Selected: only outlined inside the band, so the band shows what it shows without it.
    state->setHorizontalSelectionRange(0, 960);
    state->setVerticalSelection({0, 0});
    const QImage selected = render(it);
    editState.setCurrPattern(s, s1);
    state->setCurrentPattern(s, s1);
    const QImage selectedPlain = render(it);
    EXPECT_EQ(at(selected, widthOf(480)), at(selectedPlain, widthOf(480)));
    EXPECT_NE(at(selected, widthOf(1200)), at(selectedPlain, widthOf(1200)));
    state->clearSelection();
    editState.setCurrPattern(s, s0);
    state->setCurrentPattern(s, s0);

    // Scrolled past the window's old start: that part of the thumbnail is no longer filled.
    const double begin = pianoView.getTickForViewBegin();
    pianoView.loadVision(true, begin + 480, begin + 1920, true);
    ASSERT_GT(pianoView.getTickForViewBegin(), begin + 240);
    const QImage scrolled = render(it);
    const double x = widthOf(int(begin) + 120);
    EXPECT_NE(at(shown, x), at(plain, x));
    EXPECT_EQ(at(scrolled, x), at(plain, x));
}

} // namespace
} // namespace arrangement_test
