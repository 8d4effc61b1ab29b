/*
 * Builds a mix, shows it in a seed area and turns the signals the area emits into text that tests
 * can compare. SetUp registers the seeds and creates the area with its log; a test then calls load
 * or loadCodes, which replace the track and hand it to the area. The log is connected when the
 * area is created, before a test can call attachEditor, so a request is logged before the editor
 * acts on it. Both sets of connections end with the area, so after recreateArea the editor has to
 * be attached again.
 */
#pragma once

// Registered seeds, a sing track whose mix is built from given records, a seed area that
// shows it and an alive arrangement state; optionally a small stand-in for the recipe editor that
// makes each request one undo step of the singer-mix commands and reloads the area, as the studio
// does. Every request is also written into a log, one line each. GUI thread only.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QUndoCommand>

#include <memory>

#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/SingerMixCommands.h"

namespace seeds_test {

constexpr long long kRouter = 7;

// At most six significant digits without trailing zeros: 0.5 gives "0.5" and 0.125 stays whole,
// while differences beyond the sixth digit do not show in the log.
inline QString weight(double w)
{
    return QString::number(w, 'g', 6);
}

// A record {2, 0.66, 0.66, true} gives "2 0.66/0.66 L"; the L marks a linked seed.
inline QString describe(const SingerCompositionInfo &c)
{
    return QStringLiteral("%1 %2/%3%4")
        .arg(c.code)
        .arg(weight(c.timbre), weight(c.style), c.lock ? QStringLiteral(" L") : QString());
}

// Puts each record's position in the mix before it: "2:3 0.5/0.5" is seed 3 at position 2. The
// items keep the order of the request, so a test can check that order as well.
inline QString describe(const QList<SingerSeedItem> &items)
{
    QStringList parts;
    for (const auto &[position, record] : items)
        parts << QStringLiteral("%1:%2").arg(position).arg(describe(record));
    return parts.join(QStringLiteral(", "));
}

inline QString describe(const QList<SingerCompositionInfo> &records)
{
    QStringList parts;
    for (const SingerCompositionInfo &record : records)
        parts << describe(record);
    return parts.join(QStringLiteral(", "));
}

// Empty when the router stays the same, so a log line mentions a router only if the request
// changes it.
inline QString router(bool change, long long from, long long to)
{
    return change ? QStringLiteral(" router %1->%2").arg(from).arg(to) : QString();
}

// Registers a seed named "Seed <code>" with a one-colour picture.
inline void registerSeed(long long code, bool mixable = true)
{
    auto seed = std::make_shared<SingerSeed>(code, QStringLiteral("Seed %1").arg(code),
        QList<QString>(), QSet<LanguageNS::Language>(), true, mixable);
    QImage picture(16, 16, QImage::Format_ARGB32);
    // Hues 40 to 240 for codes 1 to 6 and 0 for code 9, so the fixture's seeds differ in colour.
    // Codes that are nine apart would share one.
    picture.fill(QColor::fromHsv(int(code * 40 % 360), 200, 200));
    seed->setHead(picture);
    SingerSeed::singerSeeds.insert(code, seed);
}

class SeedAreaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The undo stack, the clipboard and the seed registry are shared by the whole process, so
        // what an earlier test left there must not reach this one.
        RIRUndoStack::instance()->clear();
        QGuiApplication::clipboard()->clear();
        state = std::make_unique<TrackViewState>();
        for (long long code = 1; code <= 6; ++code)
            registerSeed(code);
        // The one registered seed that cannot be mixed; a mix containing it counts as unavailable.
        registerSeed(9, false);
        recreateArea();
    }

    // A new area with no track, logged as the first.
    void recreateArea()
    {
        // Destroys the old area before the new one is built, so that two never exist at once. A
        // plain assignment would build the new one first.
        area.reset();
        area = std::make_unique<RecipeSeedsContentWidget>();
        area->resize(900, 307);
        area->show();
        connectLog();
    }

    void TearDown() override
    {
        // The area goes first, while the state it is connected to and the seeds it shows still
        // exist.
        area.reset();
        RIRUndoStack::instance()->clear();
        state.reset();
        QGuiApplication::clipboard()->clear();
        SingerSeed::clear();
    }

    // A mix of the records on router kRouter, shown in the area.
    void load(const QList<SingerCompositionInfo> &records, long long routerId = kRouter)
    {
        // Each load makes a new track. The editor's slots read the member when they run, so an
        // editor attached before a second load works on the new mix.
        track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        for (const SingerCompositionInfo &record : records)
            track->singer().composition().insert(record.code, SingerComposition(record));
        track->singer().setRouterId(routerId);
        // Comes last because the area is not told of direct changes to the track; it shows what
        // the mix holds at this call.
        area->setSingerMixRecipe(track);
    }

    // Seeds of the codes at timbre and style 0.5, unlinked.
    void loadCodes(const QList<long long> &codes, long long routerId = kRouter)
    {
        QList<SingerCompositionInfo> records;
        for (long long code : codes)
            records.append({code, 0.5, 0.5, false});
        load(records, routerId);
    }

    // The codes of the whole mix in its order, including seeds the area does not show, unlike
    // shownCodes. Needs a load first, as there is no track before.
    QList<long long> order() const { return track->singer().getComposition().keys(); }
    QList<long long> shownCodes() const
    {
        QList<long long> codes;
        for (const RecipeSeedWidget *seed : area->seedWidgets())
            codes.append(seed->getSeedCode());
        return codes;
    }
    // Keeps the order in which the area lists its selection, and counts positions among the shown
    // widgets.
    QList<int> selectedPositions() const
    {
        QList<int> positions;
        for (RecipeSeedWidget *seed : area->selectedSeeds())
            positions.append(int(area->seedWidgets().indexOf(seed)));
        return positions;
    }
    // Null when the position is out of range.
    RecipeSeedWidget *seed(int position) const { return area->seedWidgets().value(position); }

    // Requests become undo steps on the studio's stack; every command's step ends with the
    // track-singer notice, on which the area reloads the track, as the track panel has it.
    void attachEditor()
    {
        QObject::connect(state.get(), &TrackViewState::trackSingerChanged, area.get(),
            [this](const std::shared_ptr<SingTrack> &changed, bool) {
                // Compares pointers, so a notice about a track from an earlier load does not bring
                // that track back into the area.
                if (changed == track)
                    area->setSingerMixRecipe(track);
            });
        // Copied into each slot below, because the slots outlive this call; it captures nothing
        // but the fixture.
        auto push =
            [this](const std::function<void(QUndoCommand *, SingerMixFlagInfo, SingerMixFlagInfo)>
                    &build) {
                // Read before the step is pushed, since pushing runs it and changes the flags. The
                // new flags move the state on and keep the mix info.
                const SingerMixFlagInfo oldFlags = track->singer().flagInfo();
                const SingerMixFlagInfo newFlags {
                    RecipeSeedsContentWidget::getNextSingerState(oldFlags.state), oldFlags.mixinfo};
                // The commands made in build become children of this one and are owned by it. They
                // run in the order they were created and are undone in reverse, as one step.
                auto *step = new QUndoCommand;
                build(step, oldFlags, newFlags);
                RIRUndoStack::instance()->push(step);
            };
        QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedCompChanged, area.get(),
            [this, push](const auto &from, const auto &to) {
                push([&](QUndoCommand *p, auto o, auto n) {
                    new SingerCompositionCommand(track, o, n, from, to, p);
                });
            });
        QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedAdd, area.get(),
            [this, push](const auto &adds, bool change, long long from, long long to) {
                push([&](QUndoCommand *p, auto o, auto n) {
                    // The router changes before the seeds are added, so undo takes the seeds out
                    // first and then puts the old router back.
                    if (change)
                        new SingerRouterChangeCommand(track, o, n, from, to, p);
                    new SingerSeedAddCommand(track, o, n, adds, p);
                });
            });
        QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedDelete, area.get(),
            [this, push](const auto &dels) {
                push([&](QUndoCommand *p, auto o, auto n) {
                    new SingerSeedDeleteCommand(track, o, n, dels, p);
                });
            });
        QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedAddAndDelete, area.get(),
            [this, push](
                const auto &adds, const auto &dels, bool change, long long from, long long to) {
                push([&](QUndoCommand *p, auto o, auto n) {
                    // Deletions run first, so the positions in adds apply to the mix without the
                    // deleted seeds.
                    if (!dels.isEmpty())
                        new SingerSeedDeleteCommand(track, o, n, dels, p);
                    if (change)
                        new SingerRouterChangeCommand(track, o, n, from, to, p);
                    new SingerSeedAddCommand(track, o, n, adds, p);
                });
            });
        QObject::connect(area.get(), &RecipeSeedsContentWidget::recipeSeedCompChangedAndAdd,
            area.get(), [this, push](const auto &from, const auto &to, const auto &adds) {
                push([&](QUndoCommand *p, auto o, auto n) {
                    // Either list may be empty; a command is made only for one that has something
                    // to do.
                    if (!from.isEmpty())
                        new SingerCompositionCommand(track, o, n, from, to, p);
                    if (!adds.isEmpty())
                        new SingerSeedAddCommand(track, o, n, adds, p);
                });
            });
    }

    std::unique_ptr<TrackViewState> state;
    std::unique_ptr<RecipeSeedsContentWidget> area;
    // Null until the first load, and replaced by every later one.
    std::shared_ptr<SingTrack> track;
    // Keeps growing across loads; a test that compares the whole list after several requests has
    // to clear it in between.
    QStringList requests;

private:
    // Must run once for each new area. The area is sender and context of the connections, so they
    // vanish with it and no request is logged twice.
    void connectLog()
    {
        RecipeSeedsContentWidget *a = area.get();
        QObject::connect(a, &RecipeSeedsContentWidget::recipeSeedCompChanged, a,
            [this](const auto &from, const auto &to) {
                requests << QStringLiteral("comp %1 -> %2").arg(describe(from), describe(to));
            });
        QObject::connect(a, &RecipeSeedsContentWidget::recipeSeedAdd, a,
            [this](const auto &adds, bool change, long long from, long long to) {
                requests
                    << QStringLiteral("add %1%2").arg(describe(adds), router(change, from, to));
            });
        QObject::connect(a, &RecipeSeedsContentWidget::recipeSeedDelete, a,
            [this](const auto &dels) { requests << QStringLiteral("del %1").arg(describe(dels)); });
        QObject::connect(a, &RecipeSeedsContentWidget::recipeSeedAddAndDelete, a,
            [this](const auto &adds, const auto &dels, bool change, long long from, long long to) {
                // The signal passes the additions first, but the line puts the deletions first, in
                // the order the editor carries them out.
                requests << QStringLiteral("del %1; add %2%3")
                                .arg(describe(dels), describe(adds), router(change, from, to));
            });
        QObject::connect(a, &RecipeSeedsContentWidget::recipeSeedCompChangedAndAdd, a,
            [this](const auto &from, const auto &to, const auto &adds) {
                requests << QStringLiteral("comp %1 -> %2; add %3")
                                .arg(describe(from), describe(to), describe(adds));
            });
    }
};

} // namespace seeds_test
