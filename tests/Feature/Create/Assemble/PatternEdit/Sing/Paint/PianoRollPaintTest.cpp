// Painting of the piano roll, probed in the viewport's pixels: the view renders into a
// QImage through its own paint path, and the probes compare pixels against a second render
// or against colours composed from the painted layers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "support/ColourProbe.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchLayer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Paint/PianoRollRenderFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

using SVSTestSupport::NoteSpec;
using qovtest::channelDistance;
using qovtest::over;

class PianoRollPaintTest : public PianoRollRenderFixture
{
protected:
    void build(const QList<NoteSpec> &notes, int patternDur = 9600)
    {
        PianoRollRenderFixture::build(notes, patternDur);
        if (ActionFocus *focus = ActionFocus::instance())
            focus->grabFocus(ActionFocus::Note);
        // The curve crosses the rows the probes read; only the opacity test wants it.
        TestManager::instance()->configs()->setShowPitch(m_showPitch);
    }

    void TearDown() override
    {
        TestManager::instance()->configs()->setShowPitch(true);
        PianoRollRenderFixture::TearDown();
    }

    static QColor pixel(const QImage &image, const QPoint &p) { return image.pixelColor(p); }

    bool m_showPitch = false;
};

// Off: black-key rows are darker than white-key rows, whatever the scale. On: the rows of
// the scale's tones are tinted and the others not. Folded: a note's pitch outside the scale
// keeps an untinted row, and the tints follow the folded rows.
TEST_F(PianoRollPaintTest, KeyRowsFollowTheScaleAndTheFold)
{
    build({note(7000, 480, 61)});
    // Between the grid lines (every 120 ticks at this zoom).
    const double tick = 60;
    QImage image = render();
    EXPECT_LT(qGray(pixel(image, rowCentre(61, tick)).rgb()),
        qGray(pixel(image, rowCentre(60, tick)).rgb()));
    EXPECT_LT(qGray(pixel(image, rowCentre(66, tick)).rgb()),
        qGray(pixel(image, rowCentre(67, tick)).rgb()));
    const QColor white = pixel(image, rowCentre(60, tick));
    EXPECT_EQ(white, pixel(image, rowCentre(62, tick)));

    calcY()->setCurrPrimaryTone(0);
    calcY()->setCurrMusicalScaleConf(QStringLiteral("Major"));
    calcY()->setMusicalScaleOn(true);
    image = render();
    EXPECT_GT(channelDistance(pixel(image, rowCentre(60, tick)), white), 2) << "C tinted";
    EXPECT_GT(channelDistance(pixel(image, rowCentre(62, tick)), white), 2) << "D tinted";
    EXPECT_EQ(pixel(image, rowCentre(61, tick)), white) << "C# untinted, not shaded";
    EXPECT_EQ(pixel(image, rowCentre(63, tick)), white) << "D# untinted, not shaded";
    const QColor tinted = pixel(image, rowCentre(60, tick));

    calcY()->setCurrNotePitchSet({61});
    calcY()->setMusicalScaleFoldOn(true);
    m_scene->syncSceneRect();
    m_scene->relayoutObjects();
    const int row60 = calcY()->getMSFoldOnToneForNormalTone(60, false);
    const int row61 = calcY()->getMSFoldOnToneForNormalTone(61, false);
    const int row62 = calcY()->getMSFoldOnToneForNormalTone(62, false);
    ASSERT_EQ(row61, row60 + 1);
    ASSERT_EQ(row62, row61 + 1);
    const double top = calcY()->getPaintYForSemitone(row62 + 6);
    m_view->verticalScrollBar()->setValue(int(top - m_scene->sceneRect().top()));
    image = render();
    EXPECT_EQ(pixel(image, rowCentre(row60, tick)), tinted);
    EXPECT_EQ(pixel(image, rowCentre(row61, tick)), white) << "the note's own row stays plain";
    EXPECT_EQ(pixel(image, rowCentre(row62, tick)), tinted);
}

// A press drag over the keys from 64 down to 60 highlights exactly rows 60 to 64.
TEST_F(PianoRollPaintTest, PressSelectionHighlightsItsRows)
{
    build({});
    const double tick = 60;
    const QImage before = render();
    m_scene->setPressSelectBeginPitch(64);
    const QImage oneEnd = render();
    m_scene->setPressSelectEndPitch(60);
    const QImage both = render();
    for (int row = 58; row <= 66; ++row) {
        const QPoint p = rowCentre(row, tick);
        EXPECT_EQ(pixel(oneEnd, p), pixel(before, p)) << "row " << row << " with one end -1";
        if (row >= 60 && row <= 64)
            EXPECT_NE(pixel(both, p), pixel(before, p)) << "row " << row;
        else
            EXPECT_EQ(pixel(both, p), pixel(before, p)) << "row " << row;
    }
}

// A selected note has a 2 px frame: white while the notes hold the action focus, half white
// otherwise; inside it the body keeps the track's colour.
TEST_F(PianoRollPaintTest, SelectionFrameFollowsTheActionFocus)
{
    build({note(480, 960, 62, QStringLiteral("a"))});
    itemAt(0)->setSelected(true);
    const QColor colour = scene().track()->color();
    const double y = calcY()->getPaintYForSemitone(62) - calcY()->semitoneHeight() / 2;
    const QPoint frame = at(480, y) + QPoint(0, 0);
    // Right of the lyric, below the pitch curve.
    const QPoint inside = at(1200, y) + QPoint(0, 4);

    QImage image = render();
    EXPECT_GE(qGray(pixel(image, frame).rgb()), 245) << pixel(image, frame).name().toStdString();
    EXPECT_LE(channelDistance(pixel(image, inside), colour), 3)
        << pixel(image, inside).name().toStdString();

    ActionFocus::instance()->grabFocus(ActionFocus::Track);
    image = render();
    const int grey = qGray(pixel(image, frame).rgb());
    EXPECT_LT(grey, 240);
    EXPECT_GT(grey, 100);
    EXPECT_LE(channelDistance(pixel(image, inside), colour), 3);
}

// In pitch mode the notes are outlines: the body is not filled.
TEST_F(PianoRollPaintTest, PitchModeDrawsOutlines)
{
    build({note(480, 960, 62, QStringLiteral("a"))});
    const QColor colour = scene().track()->color();
    const double top = calcY()->getPaintYForSemitone(63);
    const QPoint inside = at(720, top) + QPoint(0, 3);
    EXPECT_LE(channelDistance(pixel(render(), inside), colour), 3);
    m_state->setToolMode(PianoTools::PTM_Pitch);
    EXPECT_GT(channelDistance(pixel(render(), inside), colour), 20);
}

// A group of three notes with a head consonant is painted with one head area, as dark as
// that of a one-note group.
TEST_F(PianoRollPaintTest, HeadAreaIsPaintedOncePerGroup)
{
    build({note(480, 480, 60, QStringLiteral("la"), {120}),
        note(960, 480, 60, QStringLiteral("-")), note(1440, 480, 60, QStringLiteral("-")),
        note(2880, 480, 60, QStringLiteral("li"), {120})});
    const QImage image = render();
    // Mid-head of both groups, at the same place within a beat.
    const QColor three = pixel(image, rowCentre(60, 420) + QPoint(0, 4));
    const QColor one = pixel(image, rowCentre(60, 2820) + QPoint(0, 4));
    EXPECT_EQ(three, one) << three.name().toStdString() << " vs " << one.name().toStdString();
    EXPECT_NE(three, pixel(image, rowCentre(60, 300) + QPoint(0, 4))) << "a head area is drawn";
}

// The other tracks' patterns show faint bars at their notes' rows, each once at 0.3, and
// only notes inside the clip of an enabled pattern in the visible time.
TEST_F(PianoRollPaintTest, OtherPatternsShowFaintBarsOnce)
{
    build({});
    auto other = scene().addSingTrack();
    other->setColor(QColor(0xF5, 0xA9, 0x3F));
    const auto makePattern = [&](int pos, int dur, int clipPos, int clipDur) {
        auto p = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            QStringLiteral("o"), pos, dur, clipPos, clipDur, true,
            QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
        other->appendPattern(p);
        return p;
    };
    // Global ticks; the shown pattern starts at 1920. The first pattern's clip is 240..1680.
    auto first = makePattern(1920, 1920, 240, 1440);
    scene().addNote(first, note(0, 240, 64)); // before the clip
    scene().addNote(first, note(480, 480, 65)); // inside
    scene().addNote(first, note(1680, 240, 66)); // at the clip's end
    auto second = makePattern(3840, 1920, 0, 1920);
    scene().addNote(second, note(0, 960, 67));
    scene().addNote(second, note(960, 960, 68));

    first->setEnabled(false);
    second->setEnabled(false);
    const QImage none = render();
    first->setEnabled(true);
    second->setEnabled(true);
    const QImage bars = render();

    const QColor colour = other->color();
    const auto barCentre = [&](int pitch, int sceneTick) {
        return at(sceneTick, calcY()->getPaintYForSemitone(pitch) - calcY()->semitoneHeight() / 2);
    };
    for (const auto &[pitch, tick] : {std::pair {65, 700}, {67, 2100}, {68, 3100}}) {
        const QPoint p = barCentre(pitch, tick);
        const QColor expected = over(colour, 0.3, pixel(none, p));
        EXPECT_LE(channelDistance(pixel(bars, p), expected), 2)
            << "pitch " << pitch << ": " << pixel(bars, p).name().toStdString() << " vs "
            << expected.name().toStdString();
    }
    EXPECT_EQ(pixel(bars, barCentre(64, 120)), pixel(none, barCentre(64, 120))) << "before clip";
    EXPECT_EQ(pixel(bars, barCentre(66, 1800)), pixel(none, barCentre(66, 1800)))
        << "at the clip's end";
}

// The lyric shows in its block exactly when the block is at least the text's width in the
// editor font plus 4 px; a deleted note shows none.
TEST_F(PianoRollPaintTest, LyricShowsOnlyWhenItFits)
{
    build({note(0, 480, 60, QStringLiteral("la")), note(960, 480, 60, QStringLiteral("啦"))});
    const double pxPerTick = m_scene->getPaintXForTick(480) / 480;
    for (int i = 0; i < 2; ++i) {
        SingNoteGraphicsObject *item = itemAt(i);
        const double needed = NoteLRCEditBaseProxyItem::fontWidth(item->viewLyric()) + 4;
        const int fits = int(std::ceil(needed / pxPerTick - 1e-9));
        SCOPED_TRACE(item->viewLyric().toStdString());
        item->beginPreview();
        item->setPreviewDur(fits);
        EXPECT_GE(item->noteRect().width(), needed);
        EXPECT_TRUE(item->lyricShown());
        item->setPreviewDur(fits - 1);
        EXPECT_LT(item->noteRect().width(), needed);
        EXPECT_FALSE(item->lyricShown());
        item->setPreviewDur(480);
        item->setPreviewDelete(true);
        EXPECT_FALSE(item->lyricShown());
        item->setPreview(false);
        EXPECT_TRUE(item->lyricShown());
    }
}

// The scene polishes note items it has just made by telling them they are visible, which
// changes nothing: the frames after a pattern opens paint from what the first one built
// instead of repainting every note and asking each again.
TEST_F(PianoRollPaintTest, NewNoteItemsRepaintNothingWhenPolished)
{
    build({note(0, 480, 60), note(960, 480, 62), note(1920, 480, 64)});
    m_scene->rebuild();
    QCoreApplication::processEvents();
    QImage image(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    m_view->viewport()->render(&image);
    QSignalSpy changed(m_scene, &QGraphicsScene::changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    // A real change of visibility still repaints.
    itemAt(1)->setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_GE(changed.count(), 1);
}

// The pitch curves fade in with the zoom: 30 px per 480 ticks is half opacity, 15 px none.
TEST_F(PianoRollPaintTest, PitchCurveOpacityFollowsTheZoom)
{
    m_showPitch = true;
    // Long enough that the view may zoom out to 15 px per 480 ticks.
    build({note(480, 480, 60)}, 480 * 200);
    NotePitchLayer *layer = m_scene->pitchLayer();
    ASSERT_NE(layer, nullptr);
    const struct
    {
        double width;
        double opacity;
    } cases[] = {{30, 0.5}, {15, 0.0}, {45, 1.0}, {60, 1.0}};
    for (const auto &c : cases) {
        // 480 ticks are 16 px at factor 1.
        m_view->setScaleX(c.width / 16);
        const double a = m_scene->getPaintXForTick(480) - m_scene->getPaintXForTick(0);
        if (std::abs(a - c.width) > 1e-6) {
            ADD_FAILURE() << "the view refused factor " << c.width / 16 << " (width " << a << ")";
            continue;
        }
        render();
        EXPECT_NEAR(layer->opacity(), c.opacity, 1e-9) << "480 ticks " << c.width << " px";
    }
}

// Hit tests ask every item for its bounds, which the items keep: a zoom that leaves a note
// where it starts, and edits, must still give the bounds the item would compute afresh.
TEST_F(PianoRollPaintTest, ItemBoundsFollowZoomsAndEdits)
{
    build({note(0, 480, 62), note(960, 480, 64)});
    const auto fresh = [this](int i) {
        SingNoteGraphicsObject *copy = itemAt(i)->clone();
        m_scene->addItem(copy);
        const QRectF bounds = copy->boundingRect();
        delete copy;
        return bounds;
    };
    const QRectF before = itemAt(0)->boundingRect();
    m_view->setScaleX(kScaleX * 2);
    EXPECT_GT(itemAt(0)->boundingRect().width(), before.width() * 1.5);
    EXPECT_EQ(itemAt(0)->boundingRect(), fresh(0)) << "zoomed";
    itemAt(1)->beginPreview();
    const QRectF unlengthened = itemAt(1)->boundingRect();
    itemAt(1)->setPreviewDur(1440);
    EXPECT_GT(itemAt(1)->boundingRect().width(), unlengthened.width()) << "lengthened";
    // The language mark above the block goes with the lyric: a "-" note shows none.
    const QRectF marked = itemAt(1)->boundingRect();
    ASSERT_TRUE(itemAt(1)->shouldShowLangIndicator());
    itemAt(1)->setPreviewLyric(QStringLiteral("-"));
    EXPECT_GT(itemAt(1)->boundingRect().top(), marked.top()) << "unmarked";
}

// The playhead is drawn black over each note it crosses at that moment, ends included; a
// note moved since the last frame counts where it is now.
TEST_F(PianoRollPaintTest, PlayheadInvertsOverTheNotesItCrosses)
{
    build({note(0, 480, 62), note(960, 480, 64), note(1440, 480, 60), note(3840, 480, 66)});
    render();
    const QLineF line(0, m_scene->sceneRect().top(), 0, m_scene->sceneRect().bottom());
    const auto crossed = [&](int tick) {
        const double seconds = Project::instance()->pos2Time(1920 + tick);
        QList<double> tops;
        for (const QLineF &segment : m_scene->invertedPlayheadProvider(seconds, line))
            tops.append(segment.y1());
        std::sort(tops.begin(), tops.end());
        return tops;
    };
    const auto top = [&](int i) {
        return itemAt(i)->mapRectToScene(itemAt(i)->noteRect()).top();
    };
    const struct
    {
        int tick;
        QList<int> notes;
    } cases[] = {
        {240, {0}}, {700, {}}, {960, {1}}, {1440, {2, 1}}, {1920, {2}}, {3000, {}}, {4000, {3}},
    };
    for (const auto &c : cases) {
        QList<double> expected;
        for (int i : c.notes)
            expected.append(top(i));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(crossed(c.tick), expected) << "tick " << c.tick;
    }
    const QList<QLineF> one = m_scene->invertedPlayheadProvider(
        Project::instance()->pos2Time(1920 + 240), line);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one.front().y2(), itemAt(0)->mapRectToScene(itemAt(0)->noteRect()).bottom());

    // Out of the order the last frame sorted the notes in.
    itemAt(3)->beginPreview();
    itemAt(3)->setPreviewPos(100);
    EXPECT_EQ(crossed(540), (QList<double> {top(3)})) << "moved, not yet painted";
    EXPECT_EQ(crossed(4000), QList<double> {}) << "moved, not yet painted";
}

// What the view shows after its own partial update for an edit, against a full repaint.
class ViewRepaintTest : public PianoRollPaintTest
{
protected:
    struct Shown
    {
        QImage partial;
        QImage full;
        QRect viewport; // in both images
    };
    Shown partialAndFull(const std::function<void()> &edit)
    {
        QWidget *vp = m_view->viewport();
        const auto grab = [vp] {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return vp->screen()->grabWindow(vp->window()->winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        vp->repaint();
        grab();
        edit();
        Shown shown;
        shown.partial = grab();
        vp->repaint();
        shown.full = grab();
        shown.viewport
            = QRect(vp->mapTo(vp->window(), QPoint(0, 0)), vp->size()) & shown.full.rect();
        return shown;
    }
};

// The consonant areas lie outside every note item's rectangle: a selection change or a move
// must repaint them.
class ConsonantAreaRepaintTest : public ViewRepaintTest
{
protected:
    // Pixels along row 62 that differ between the partial update and the full repaint.
    int staleAlongRow(const std::function<void()> &edit)
    {
        const Shown shown = partialAndFull(edit);
        const int y = shown.viewport.top() + rowCentre(62, 0).y();
        int stale = 0;
        for (int x = shown.viewport.left(); x <= shown.viewport.right(); ++x)
            stale += shown.partial.pixel(x, y) != shown.full.pixel(x, y) ? 1 : 0;
        return stale;
    }
};

TEST_F(ConsonantAreaRepaintTest, SelectingANoteRepaintsItsHeadAndTailAreas)
{
    NoteSpec withTail = note(960, 480, 62, QStringLiteral("a"), {120});
    withTail.tailConsonants = {120};
    build({withTail});
    EXPECT_EQ(staleAlongRow([this] { itemAt(0)->setSelected(true); }), 0);
}

TEST_F(ConsonantAreaRepaintTest, MovingANoteRepaintsWhereItsHeadAreaWas)
{
    build({note(960, 480, 62, QStringLiteral("a"), {240})});
    EXPECT_EQ(staleAlongRow([this] {
        itemAt(0)->beginPreview();
        itemAt(0)->setPreviewPos(1920);
    }),
        0);
}

// Every edit a note shows must repaint where the note was and where it is now: after the
// view's own partial update the whole viewport equals a full repaint.
class NoteRepaintTest : public ViewRepaintTest
{
protected:
    int staleInViewport(const std::function<void()> &edit)
    {
        const Shown shown = partialAndFull(edit);
        EXPECT_FALSE(shown.viewport.isEmpty());
        int stale = 0;
        for (int y = shown.viewport.top(); y <= shown.viewport.bottom(); ++y) {
            for (int x = shown.viewport.left(); x <= shown.viewport.right(); ++x)
                stale += shown.partial.pixel(x, y) != shown.full.pixel(x, y) ? 1 : 0;
        }
        return stale;
    }

    // A render after one at another device pixel ratio, for which the note pass must build
    // everything it draws anew.
    QImage freshRender()
    {
        QImage other(m_view->viewport()->size() * 2, QImage::Format_RGB32);
        other.setDevicePixelRatio(2);
        m_view->viewport()->render(&other);
        return render();
    }
};

TEST_F(NoteRepaintTest, EditsRepaintTheOldAndTheNewPlace)
{
    const struct
    {
        const char *name;
        std::function<void()> edit;
    } cases[] = {
        {"select", [this] { itemAt(1)->setSelected(true); }},
        {"move",
            [this] {
                itemAt(1)->beginPreview();
                itemAt(1)->setPreviewPos(4800);
            }},
        {"lengthen",
            [this] {
                itemAt(1)->beginPreview();
                itemAt(1)->setPreviewDur(1440);
            }},
        {"pitch",
            [this] {
                itemAt(1)->beginPreview();
                itemAt(1)->setPreviewPitch(66);
            }},
        {"lyric",
            [this] {
                itemAt(1)->beginPreview();
                itemAt(1)->setPreviewLyric(QStringLiteral("qqqqqq"));
            }},
        {"previewDelete",
            [this] {
                itemAt(1)->beginPreview();
                itemAt(1)->setPreviewDelete(true);
            }},
        {"hide", [this] { itemAt(1)->setVisible(false); }},
        {"language",
            [this] {
                const std::shared_ptr<SingNote> changed = noteAt(1);
                changed->setLanguage(LanguageNS::Language::JPN);
                emit m_state->noteLanguageChanged(changed);
            }},
        {"delete", [this] { m_state->deleteNoteInCurrPattern(noteAt(1)); }},
    };
    for (const auto &c : cases) {
        build({note(960, 480, 62), note(2400, 960, 64, QStringLiteral("la"), {120}),
            note(3840, 480, 60)});
        EXPECT_EQ(staleInViewport([&] { c.edit(); }), 0) << c.name;
        const QImage shown = render();
        EXPECT_TRUE(shown == freshRender()) << c.name << " shows what it showed before";
        TearDown();
    }
}

// The note pass keeps what it drew between frames: after edits that reach the notes through
// the model, commands and signals, the view must show what a scene built afresh shows.
TEST_F(NoteRepaintTest, CommittedEditsShowAsOnAFreshScene)
{
    const struct
    {
        const char *name;
        std::function<void()> edit;
    } cases[] = {
        {"lyric", [this] { itemAt(1)->commitGraphemeEdit(QStringLiteral("qqqqqq"), false); }},
        {"lyricUndone",
            [this] {
                itemAt(1)->commitGraphemeEdit(QStringLiteral("qqqqqq"), false);
                RIRUndoStack::instance()->undo();
            }},
        {"noteLanguage",
            [this] {
                itemAt(1)->setSelected(true);
                m_scene->changeSelectedNoteLang(LanguageNS::Language::JPN);
                m_scene->clearSelection();
            }},
        {"trackLanguage",
            [this] { scene().track()->setDefaultLanguage(LanguageNS::Language::ENG); }},
        {"backendSyllable",
            [this] {
                noteAt(1)->setSyllable(Syllable::fromString(LanguageNS::Language::CHN, QStringLiteral("l a")));
                emit m_state->backendMayUpdatedNote();
            }},
    };
    for (const auto &c : cases) {
        build({note(960, 480, 62), note(2400, 960, 64, QStringLiteral("la"), {120}),
            note(3840, 480, 60)});
        render();
        c.edit();
        const QImage shown = render();
        m_scene->rebuild();
        EXPECT_TRUE(shown == render()) << c.name;
        TearDown();
    }
}

} // namespace

namespace {

// The bodies and texts laid straight onto a plain image, band by band of device rows, must
// give the picture the painter gives: on an image of another format the scene draws them
// through the painter. Also with translucent selected bodies, after a scroll that moves the
// rows between bands, and for a strip whose clip starts inside a band.
TEST_F(PianoRollPaintTest, TextsLaidOnTheImageMatchThePainters)
{
    QList<NoteSpec> notes;
    const QString lyrics[] = {QStringLiteral("la"), QStringLiteral("啦"), QStringLiteral("ら"),
        QStringLiteral("-")};
    // Dense, overlapping rows, at odd ticks so that texts land between pixels.
    for (int i = 0; i < 120; ++i)
        notes.append(note(i * 73, 150 + (i % 5) * 37, kTopRow - (i % 17), lyrics[i % 4]));
    build(notes, 9600);
    for (int i = 0; i < 120; i += 7)
        itemAt(i)->setSelected(true);

    // The region of the viewport rendered, over a background of its own; empty: all of it.
    const auto rendered = [this](QImage::Format format, const QRegion &region) {
        QImage image(m_view->viewport()->size(), format);
        image.fill(0xff102030);
        m_view->resetCachedContent();
        m_view->viewport()->render(
            &image, QPoint(), region.isEmpty() ? QRegion(m_view->viewport()->rect()) : region);
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const auto differing = [](const QImage &a, const QImage &b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };
    const QRegion strip(QRect(37, 53, 611, 301));
    const struct
    {
        const char *frame;
        std::function<void()> change;
        QRegion region;
    } frames[] = {
        {"first", [] {}, {}},
        {"focus elsewhere", [] { ActionFocus::instance()->grabFocus(ActionFocus::Track); }, {}},
        {"focus back", [] { ActionFocus::instance()->grabFocus(ActionFocus::Note); }, {}},
        {"scrolled 5 px",
            [this] {
                m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + 5);
            },
            {}},
        {"strip", [] {}, strip},
    };
    for (const double scale : {kScaleX, 2.7, 6.3}) {
        SCOPED_TRACE(scale);
        m_view->setScaleX(scale);
        scrollToStart();
        for (const auto &frame : frames) {
            SCOPED_TRACE(frame.frame);
            frame.change();
            QCoreApplication::processEvents();
            const QImage direct = rendered(QImage::Format_RGB32, frame.region);
            const QImage painted = rendered(QImage::Format_ARGB32, frame.region);
            EXPECT_EQ(differing(direct, painted), 0);
        }
    }
}

} // namespace
