// Seeded random project records survive compose → parse, apart from what the writer leaves
// out or fills in on purpose (notes and curve data past their pattern's end, empty lyrics,
// note languages that are no language, pattern order).
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/DataParamInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/MasterInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectTestLanguages.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/VibratoInfo.h"

namespace {

using LanguageNS::Language;

// Builds a whole project from one seeded generator, so a failing seed can be run again. The values
// depend on the order of the draws: adding, removing or moving one changes what follows for the
// same seed. Values are chosen either to survive the file exactly or to be changed in a way that
// Expectation can predict.
class RecordGenerator
{
public:
    RecordGenerator(quint32 seed, const QString &folder)
        : m_rng(seed)
        , m_folder(folder)
    { }

    ProjectInfo project()
    {
        ProjectInfo info;
        info.singerLibraryId = QString("user%1").arg(between(1, 99999));
        info.duration = between(7680, 400000);
        info.beatsPerBar = between(2, 8);
        const QList<int> cells = supportedUserCells(true);
        // Cell counts are picked from the supported list and not drawn freely, so the project
        // holds only values from that list.
        info.trackCells = cells.at(between(0, int(cells.size()) - 1));
        info.pianoCells = cells.at(between(0, int(cells.size()) - 1));
        info.loop = chance(50);
        // The start stays below the duration and the end is drawn from start + 1 up to the
        // duration, so the loop is never empty and never leaves the project.
        info.loopStart = between(0, info.duration - 1);
        info.loopEnd = between(info.loopStart + 1, info.duration);
        info.colorIndex = between(0, 40);
        info.mergedPatternIndex = between(0, 9);
        info.recordPatternIndex = between(0, 9);
        info.trackControlPanelW = between(0, 600);
        // The count is drawn once, in the loop's initialiser, and then counted down. Zero tempos
        // is a valid outcome. The 1e-7 gives a bpm such as 120.0000001, which comes back equal
        // only if the text keeps more than a few decimals.
        for (int i = between(0, 4); i > 0; --i)
            info.tempos.append(std::make_shared<TempoInfo>(
                between(0, 100000), between(30000, 240000) / 1000.0 + 1e-7, chance(50)));
        // Set for every project, because the comparison reads the master's gain without checking
        // the original for null.
        info.master = std::make_shared<MasterInfo>(gain());
        for (int i = between(1, 6); i > 0; --i) {
            const int kind = between(0, 2);
            if (kind == 0)
                info.tracks.append(emptyTrack());
            else if (kind == 1)
                info.tracks.append(singTrack());
            else
                info.tracks.append(audioTrack());
        }
        return info;
    }

private:
    // Both ends are included: bounded() leaves out its upper limit, hence the + 1. For that reason
    // high must stay below the largest int.
    int between(int low, int high) { return m_rng.bounded(low, high + 1); }
    // Draws 1 to 100, so chance(0) is never true and chance(100) would always be.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Covers -20 to 10. The value is narrowed to float here, so the comparison after reading is
    // between floats.
    float gain() { return static_cast<float>(m_rng.generateDouble() * 30.0 - 20.0); }
    // Values the three-decimal text keeps exactly.
    float curveValue() { return static_cast<float>(between(-3000, 3000) / 1000.0); }

    template <typename Track>
    void fillBase(Track &track)
    {
        track.name = chance(20) ? QString() : QString("track %1").arg(between(0, 999));
        // Pads to six hexadecimal digits with zeros: 255 becomes #0000ff.
        track.color = QString("#%1").arg(between(0, 0xffffff), 6, 16, QChar('0'));
        track.gain = gain();
        track.pan = static_cast<float>(m_rng.generateDouble() * 2.0 - 1.0);
        track.mute = chance(50);
        track.solo = chance(50);
        track.record = chance(50);
        track.listen = chance(50);
        track.channel = between(0, 15);
    }

    void fillPatternBase(PatternInfo &pattern, int maxDur)
    {
        pattern.name = chance(20) ? QString() : QString("pattern %1").arg(between(0, 999));
        // Few distinct starts, so equal starts occur.
        pattern.pos = between(0, 7) * 960;
        pattern.dur = between(480, maxDur);
        // The clip starts in the first half and its length is drawn from what is left, so clipPos
        // + clipDur never exceeds dur. A clip of length zero can occur.
        pattern.clipPos = between(0, pattern.dur / 2);
        pattern.clipDur = between(0, pattern.dur - pattern.clipPos);
        pattern.enabled = chance(70);
    }

    std::shared_ptr<TrackInfo> emptyTrack()
    {
        auto track = std::make_shared<EmptyTrackInfo>();
        fillBase(*track);
        return track;
    }

    SingerMixInfo singer()
    {
        SingerMixInfo mix;
        // Library-owned mixes, or saved ones: the reader looks neither up in the registries.
        const bool library = chance(60);
        // These tests do not fill the singer registries, so an official mix that is neither Saved
        // nor Changed could not be relied on to come back as it was. Without a group, only those
        // two states are used; with an "owner" group, each of the values 0 to 3 may occur.
        mix.group = library ? QString("owner%1").arg(between(0, 9)) : QString();
        mix.state = library ? static_cast<SingerState>(between(0, 3))
                            : (chance(50) ? SingerState::Saved : SingerState::Changed);
        // Reaches almost 2^50, so an id cut to 32 bits anywhere on the way would show up as a
        // difference.
        mix.id = (qint64(between(0, 0x3fffffff)) << 20) + between(0, 1000);
        mix.name = QString("singer %1").arg(between(0, 99));
        mix.head = between(-1, 500);
        // Goes up to almost 2^54. Above 2^53 a double cannot hold odd integers, and subtracting 0
        // to 5 produces them, so the value must travel as a 64-bit integer. When the first draw is
        // 0 the result is zero or slightly negative.
        mix.router = (qint64(between(0, 0x3fffffff)) << 24) - between(0, 5);
        for (int i = between(0, 3); i > 0; --i) {
            const bool lock = chance(40);
            const double timbre = m_rng.generateDouble();
            // The reader sets a locked entry's style to its timbre, so the original must have the
            // two equal or the comparison would fail. The code is a multiple of 2^30 and at most
            // 2^60.
            mix.composition.append(SingerCompositionInfo((qint64(between(1, 1 << 30)) << 30),
                timbre, lock ? timbre : m_rng.generateDouble(), lock));
        }
        return mix;
    }

    // In the given share of draws the result is no language: half the time INVALID, half the time
    // the value 9, which lies outside the 0 to 2 used otherwise. With 0 percent the result is one
    // of those three.
    Language language(int invalidPercent)
    {
        if (chance(invalidPercent))
            return chance(50) ? Language::INVALID : static_cast<Language>(9);
        return static_cast<Language>(between(0, 2));
    }

    std::shared_ptr<TrackInfo> singTrack()
    {
        auto track = std::make_shared<SingTrackInfo>();
        fillBase(*track);
        track->singer = singer();
        // The reader keeps a track language that is no code; the writer writes it as it is.
        track->language = chance(15) ? Language::INVALID : language(0);
        for (int i = between(0, 4); i > 0; --i)
            track->patterns.append(singPattern());
        return track;
    }

    // Makes one note that may lie inside the pattern, end exactly at its end, cross it or start
    // after it, so that the rule for dropping notes is tried on both sides.
    std::shared_ptr<SingNoteInfo> singNote(int patternDur)
    {
        static const QHash<Language, QStringList> lyrics = {
            {Language::CHN, {"la", "ma", "ni", "shang", "啦"}},
            {Language::JPN, {"ka", "ra", "sa"}},
            {Language::ENG, {"da", "key", "tea"}},
        };
        static const QHash<Language, QStringList> syllables = {
            {Language::CHN, {"l a", "m a", "sh ang", ""}},
            {Language::JPN, {"k a", "r a", "s a t", ""}},
            {Language::ENG, {"d aa", "k iy", "t iy", ""}},
        };
        auto note = std::make_shared<SingNoteInfo>();
        note->dur = between(15, 960);
        // Some notes end after the pattern.
        note->pos = between(0, patternDur - 15 + (chance(15) ? 500 : 0));
        // With a pattern of 480, a note at 400 lasting 200 would end at 600; half the time it is
        // cut to 80 and ends at 480, which is kept.
        if (note->pos + note->dur > patternDur && chance(50))
            note->dur = patternDur - note->pos; // also ends exactly at the end
        // A note starting at or after the end gets zero or a negative length from the cut above:
        // start 700 in a pattern of 480 gives -220. It is raised to 1, and the note still ends
        // outside and is dropped.
        if (note->dur < 1)
            note->dur = 1;
        note->pitch = between(36, 96);
        note->language = language(10);
        // The tables above have entries for the real languages only. Falling back to CHN here
        // keeps the lookup from returning an empty list, on which at() would fail.
        const Language known
            = getAllLanguages().contains(note->language) ? note->language : Language::CHN;
        // Each lyric list needs at least three entries for this index. An empty lyric is wanted
        // too, as the file then holds a default in its place.
        note->lyric = chance(10) ? QString() : lyrics.value(known).at(between(0, 2));
        // Notes without a real language keep the syllable they were constructed with. The last
        // text in each syllable list is empty, so known languages try that as well.
        if (getAllLanguages().contains(note->language)) {
            const QStringList &texts = syllables.value(known);
            note->syllable = Syllable::fromString(known, texts.at(between(0, 3)));
        }
        for (int i = between(0, 2); i > 0; --i)
            note->headConsonants.append(between(1, 120));
        for (int i = between(0, 1); i > 0; --i)
            note->tailConsonants.append(between(1, 120));
        // Otherwise the pointer stays null, and reading must then give null too.
        if (chance(40)) {
            note->vibrato
                = std::make_shared<VibratoInfo>(between(0, 200), float(m_rng.generateDouble() * 10),
                    float(m_rng.generateDouble()), float(m_rng.generateDouble() * 6.3),
                    float(m_rng.generateDouble()), float(m_rng.generateDouble()),
                    float(m_rng.generateDouble()), float(m_rng.generateDouble()));
        }
        note->brLen = between(0, 240);
        return note;
    }

    // Segments are neither sorted nor kept apart, so they may overlap, and a segment without
    // values is possible.
    DataParamList curve(int patternDur)
    {
        DataParamList segments;
        for (int i = between(0, 3); i > 0; --i) {
            // Some start exactly at the end, some after it.
            const int offset = chance(15) ? patternDur + between(0, 1) : between(0, patternDur);
            QList<float> values;
            for (int v = between(0, 40); v > 0; --v)
                values.append(curveValue());
            segments.append(std::make_shared<DataParamInfo>(offset, values));
        }
        return segments;
    }

    // Makes groups of one to four anchors in no particular order. A group is never empty from the
    // start, so one can vanish only by losing its anchors to the pattern's end.
    QList<QList<AnchorInfo>> anchorGroups(int patternDur)
    {
        QList<QList<AnchorInfo>> groups;
        for (int g = between(0, 3); g > 0; --g) {
            QList<AnchorInfo> group;
            for (int a = between(1, 4); a > 0; --a) {
                // Halves and eighths stay exact through the reader's float.
                const double pos = between(0, 2 * patternDur + (chance(20) ? 400 : 0)) / 2.0;
                // The pitch moves in eighths from 36 to 96; a draw of 481 gives 60.125.
                group.append(AnchorInfo(pos, between(36 * 8, 96 * 8) / 8.0, between(0, 2)));
            }
            groups.append(group);
        }
        return groups;
    }

    std::shared_ptr<SingPatternInfo> singPattern()
    {
        auto pattern = std::make_shared<SingPatternInfo>();
        fillPatternBase(*pattern, 7680);
        for (int i = between(0, 12); i > 0; --i)
            pattern->notes.append(singNote(pattern->dur));
        // expectNotesEqual compares notes by index without sorting them, so they must be in order
        // of start already. The stable sort keeps notes with the same start in the order they were
        // drawn. Patterns are left unsorted on purpose of the comparison, which sorts them itself.
        std::stable_sort(pattern->notes.begin(), pattern->notes.end(),
            [](const auto &a, const auto &b) { return a->pos < b->pos; });
        ParametersInfo &p = pattern->parameters;
        p.anchorGroups = anchorGroups(pattern->dur);
        // Pointers to the members let one loop give each curve its own draw. A curve added to
        // ParametersInfo needs an entry here and in the table of expectParametersEqual to be
        // covered.
        DataParamList *lists[] = {&p.pitchDelta, &p.energy, &p.tension, &p.breathiness, &p.falsetto,
            &p.gender, &p.realEnergy, &p.realTension, &p.realBreathiness, &p.realFalsetto, &p.vuv};
        for (DataParamList *list : lists)
            *list = curve(pattern->dur);
        return pattern;
    }

    std::shared_ptr<TrackInfo> audioTrack()
    {
        auto track = std::make_shared<AudioTrackInfo>();
        fillBase(*track);
        for (int i = between(0, 3); i > 0; --i) {
            auto pattern = std::make_shared<AudioPatternInfo>();
            fillPatternBase(*pattern, 200000);
            // Inside the project's folder (stored relative) or elsewhere (stored as it is).
            pattern->path = chance(50) ? m_folder + QString("/audio/take%1.wav").arg(between(0, 99))
                                       : QString("/elsewhere/take%1.wav").arg(between(0, 99));
            pattern->gain = gain();
            // These are full doubles compared with ==, so the text must keep every digit that
            // matters.
            pattern->analysedBeat.offset = m_rng.generateDouble();
            pattern->analysedBeat.length = m_rng.generateDouble() * 300;
            for (int b = between(0, 20); b > 0; --b)
                pattern->analysedBeat.beatTimes.append(between(0, 300000) / 1000.0);
            for (int s = between(0, 2); s > 0; --s)
                pattern->analysedBeat.scales.append(BeatAnalyseData::ScaleRange(
                    m_rng.generateDouble() * 10, m_rng.generateDouble() * 100, "A minor"));
            track->patterns.append(pattern);
        }
        return track;
    }

    QRandomGenerator m_rng;
    QString m_folder;
};

// What the file should read back as: the writer's documented drops and fill-ins applied.
class Expectation
{
public:
    // A note's own language wins, then the track's, then CHN. An INVALID note on a JPN track reads
    // back as JPN; on an INVALID track it reads back as CHN.
    static Language noteLanguage(Language note, Language track)
    {
        if (getAllLanguages().contains(note))
            return note;
        return getAllLanguages().contains(track) ? track : Language::CHN;
    }

    static DataParamList keptSegments(const DataParamList &segments, int dur)
    {
        DataParamList kept;
        for (const auto &segment : segments) {
            // Only the start counts. With dur 480 an offset of 480 is kept and 481 is dropped, and
            // a kept segment retains its values even where they run past the end.
            if (segment->offset <= dur)
                kept.append(segment);
        }
        return kept;
    }

    // Filters anchor by anchor, unlike the segments, which stay or go whole. With dur 480, a group
    // at 100 and 500 shrinks to the one at 100.
    static QList<QList<AnchorInfo>> keptAnchors(const QList<QList<AnchorInfo>> &groups, int dur)
    {
        QList<QList<AnchorInfo>> kept;
        for (const auto &group : groups) {
            QList<AnchorInfo> anchors;
            for (const AnchorInfo &anchor : group) {
                if (anchor.pos <= dur)
                    anchors.append(anchor);
            }
            // A group left without anchors is not written as an empty one, so the groups after it
            // move up an index.
            if (!anchors.isEmpty())
                kept.append(anchors);
        }
        return kept;
    }

    // Sorts a copy of the list, so the original project keeps its order and can be compared again.
    // Patterns with equal starts, which the generator makes often, must keep their relative order;
    // an unstable sort could pair the wrong ones.
    template <typename Pattern>
    static QList<std::shared_ptr<Pattern>> byStart(QList<std::shared_ptr<Pattern>> patterns)
    {
        std::stable_sort(patterns.begin(), patterns.end(),
            [](const auto &a, const auto &b) { return a->pos < b->pos; });
        return patterns;
    }
};

void expectSegmentsEqual(const DataParamList &actual, const DataParamList &expected)
{
    // The sizes must match before the loop indexes both lists. ASSERT_EQ returns from the function
    // on failure, which is also why these helpers return void.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual.at(i)->offset, expected.at(i)->offset) << "segment " << i;
        // Exact float equality holds because the generator draws only multiples of 0.001.
        EXPECT_EQ(actual.at(i)->values, expected.at(i)->values) << "segment " << i;
    }
}

void expectParametersEqual(const ParametersInfo &actual, const ParametersInfo &original, int dur)
{
    // The original is filtered first and then compared by index, so a wrongly kept or dropped
    // group shows up as a difference in size.
    const QList<QList<AnchorInfo>> anchors = Expectation::keptAnchors(original.anchorGroups, dur);
    ASSERT_EQ(actual.anchorGroups.size(), anchors.size());
    for (qsizetype g = 0; g < anchors.size(); ++g) {
        ASSERT_EQ(actual.anchorGroups.at(g).size(), anchors.at(g).size()) << "group " << g;
        for (qsizetype a = 0; a < anchors.at(g).size(); ++a) {
            EXPECT_EQ(actual.anchorGroups.at(g).at(a).pos, anchors.at(g).at(a).pos);
            EXPECT_EQ(actual.anchorGroups.at(g).at(a).pitch, anchors.at(g).at(a).pitch);
            EXPECT_EQ(actual.anchorGroups.at(g).at(a).mode, anchors.at(g).at(a).mode);
        }
    }
    // Pairs each curve's name with a pointer to its member, so one loop can read the same curve
    // from both records and the trace names the one that differs.
    const std::pair<const char *, DataParamList ParametersInfo::*> curves[] = {
        {"pitchDelta", &ParametersInfo::pitchDelta}, {"energy", &ParametersInfo::energy},
        {"tension", &ParametersInfo::tension}, {"breathiness", &ParametersInfo::breathiness},
        {"falsetto", &ParametersInfo::falsetto}, {"gender", &ParametersInfo::gender},
        {"realEnergy", &ParametersInfo::realEnergy}, {"realTension", &ParametersInfo::realTension},
        {"realBreathiness", &ParametersInfo::realBreathiness},
        {"realFalsetto", &ParametersInfo::realFalsetto}, {"vuv", &ParametersInfo::vuv}};
    for (const auto &[name, member] : curves) {
        SCOPED_TRACE(name);
        expectSegmentsEqual(actual.*member, Expectation::keptSegments(original.*member, dur));
    }
}

void expectNotesEqual(const QList<std::shared_ptr<SingNoteInfo>> &actual,
    const QList<std::shared_ptr<SingNoteInfo>> &original, int dur, Language trackLanguage)
{
    QList<std::shared_ptr<SingNoteInfo>> kept;
    for (const auto &note : original) {
        // Tests the end, not the start: a note ending exactly at dur is kept, and one that reaches
        // a single unit further is dropped whole, not shortened.
        if (note->endPos() <= dur)
            kept.append(note);
    }
    ASSERT_EQ(actual.size(), kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(QString("note %1").arg(i).toStdString());
        const SingNoteInfo &a = *actual.at(i);
        const SingNoteInfo &e = *kept.at(i);
        // Worked out once, because an empty lyric is filled in by the language the note ends up
        // with and not by the one it was drawn with.
        const Language language = Expectation::noteLanguage(e.language, trackLanguage);
        EXPECT_EQ(a.pos, e.pos);
        EXPECT_EQ(a.dur, e.dur);
        EXPECT_EQ(a.pitch, e.pitch);
        EXPECT_EQ(a.language, language);
        // An empty lyric on an INVALID note in a JPN track must come back as the default grapheme
        // for JPN.
        EXPECT_EQ(a.lyric,
            e.lyric.isEmpty() ? LanguageUtils::instance()->getDefaultGrapheme(language) : e.lyric);
        EXPECT_EQ(a.syllable, e.syllable);
        EXPECT_EQ(a.headConsonants, e.headConsonants);
        EXPECT_EQ(a.tailConsonants, e.tailConsonants);
        EXPECT_EQ(a.brLen, e.brLen);
        // Both must have a vibrato or both must lack one. The check is fatal because the block
        // below reads through both pointers.
        ASSERT_EQ(bool(a.vibrato), bool(e.vibrato));
        if (e.vibrato) {
            EXPECT_EQ(a.vibrato->startPos, e.vibrato->startPos);
            EXPECT_EQ(a.vibrato->frequency, e.vibrato->frequency);
            EXPECT_EQ(a.vibrato->amplitude, e.vibrato->amplitude);
            EXPECT_EQ(a.vibrato->phase, e.vibrato->phase);
            EXPECT_EQ(a.vibrato->attackRatio, e.vibrato->attackRatio);
            EXPECT_EQ(a.vibrato->attackLevel, e.vibrato->attackLevel);
            EXPECT_EQ(a.vibrato->releaseRatio, e.vibrato->releaseRatio);
            EXPECT_EQ(a.vibrato->releaseLevel, e.vibrato->releaseLevel);
        }
    }
}

void expectPatternBaseEqual(const PatternInfo &a, const PatternInfo &e)
{
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.pos, e.pos);
    EXPECT_EQ(a.dur, e.dur);
    EXPECT_EQ(a.clipPos, e.clipPos);
    EXPECT_EQ(a.clipDur, e.clipDur);
    EXPECT_EQ(a.enabled, e.enabled);
}

// Compares the mix field by field with nothing filled in or dropped, which relies on the generator
// avoiding mixes that the reader would replace.
void expectSingerEqual(const SingerMixInfo &a, const SingerMixInfo &e)
{
    EXPECT_EQ(a.group, e.group);
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.head, e.head);
    EXPECT_EQ(a.router, e.router);
    EXPECT_EQ(a.state, e.state);
    ASSERT_EQ(a.composition.size(), e.composition.size());
    for (qsizetype i = 0; i < e.composition.size(); ++i) {
        EXPECT_EQ(a.composition.at(i).code, e.composition.at(i).code);
        EXPECT_EQ(a.composition.at(i).timbre, e.composition.at(i).timbre);
        EXPECT_EQ(a.composition.at(i).style, e.composition.at(i).style);
        EXPECT_EQ(a.composition.at(i).lock, e.composition.at(i).lock);
    }
}

void expectTrackEqual(
    const std::shared_ptr<TrackInfo> &actual, const std::shared_ptr<TrackInfo> &original)
{
    // Fatal, because the casts below choose the type by the original and would give null for a
    // track of another type.
    ASSERT_EQ(actual->type(), original->type());
    EXPECT_EQ(actual->name, original->name);
    EXPECT_EQ(actual->color, original->color);
    EXPECT_EQ(actual->gain, original->gain);
    EXPECT_EQ(actual->pan, original->pan);
    EXPECT_EQ(actual->mute, original->mute);
    EXPECT_EQ(actual->solo, original->solo);
    EXPECT_EQ(actual->record, original->record);
    EXPECT_EQ(actual->listen, original->listen);
    EXPECT_EQ(actual->channel, original->channel);

    // Empty tracks have nothing beyond the shared fields above, so they match neither branch.
    if (original->type() == TrackTypeNS::Sing) {
        const auto a = std::dynamic_pointer_cast<SingTrackInfo>(actual);
        const auto e = std::dynamic_pointer_cast<SingTrackInfo>(original);
        ASSERT_TRUE(a && e);
        expectSingerEqual(a->singer, e->singer);
        EXPECT_EQ(a->language, e->language);
        // The file holds patterns by start, so the original's are put in that order before being
        // paired by index.
        const auto patterns = Expectation::byStart(e->patterns);
        ASSERT_EQ(a->patterns.size(), patterns.size());
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            SCOPED_TRACE(QString("sing pattern %1").arg(i).toStdString());
            const SingPatternInfo &ap = *a->patterns.at(i);
            const SingPatternInfo &ep = *patterns.at(i);
            expectPatternBaseEqual(ap, ep);
            // The dur and the fallback language come from the original, so a wrong value read back
            // cannot hide itself by changing what is expected.
            expectNotesEqual(ap.notes, ep.notes, ep.dur, e->language);
            expectParametersEqual(ap.parameters, ep.parameters, ep.dur);
        }
    } else if (original->type() == TrackTypeNS::Audio) {
        const auto a = std::dynamic_pointer_cast<AudioTrackInfo>(actual);
        const auto e = std::dynamic_pointer_cast<AudioTrackInfo>(original);
        ASSERT_TRUE(a && e);
        const auto patterns = Expectation::byStart(e->patterns);
        ASSERT_EQ(a->patterns.size(), patterns.size());
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            SCOPED_TRACE(QString("audio pattern %1").arg(i).toStdString());
            const AudioPatternInfo &ap = *a->patterns.at(i);
            const AudioPatternInfo &ep = *patterns.at(i);
            expectPatternBaseEqual(ap, ep);
            // The path must come back in full, whether it was stored relative to the project's
            // folder or as it is.
            EXPECT_EQ(ap.path, ep.path);
            EXPECT_EQ(ap.gain, ep.gain);
            EXPECT_EQ(ap.analysedBeat.offset, ep.analysedBeat.offset);
            EXPECT_EQ(ap.analysedBeat.length, ep.analysedBeat.length);
            EXPECT_EQ(ap.analysedBeat.beatTimes, ep.analysedBeat.beatTimes);
            ASSERT_EQ(ap.analysedBeat.scales.size(), ep.analysedBeat.scales.size());
            for (qsizetype s = 0; s < ep.analysedBeat.scales.size(); ++s) {
                EXPECT_EQ(ap.analysedBeat.scales.at(s).begin, ep.analysedBeat.scales.at(s).begin);
                EXPECT_EQ(ap.analysedBeat.scales.at(s).end, ep.analysedBeat.scales.at(s).end);
                EXPECT_EQ(ap.analysedBeat.scales.at(s).scale, ep.analysedBeat.scales.at(s).scale);
            }
        }
    }
}

// Compares the project's own fields, then its tempos and tracks by index. Unlike patterns, tracks
// are not sorted first: their order must survive as it is.
void expectProjectEqual(const ProjectInfo &actual, const ProjectInfo &original)
{
    EXPECT_EQ(actual.singerLibraryId, original.singerLibraryId);
    EXPECT_EQ(actual.duration, original.duration);
    EXPECT_EQ(actual.beatsPerBar, original.beatsPerBar);
    EXPECT_EQ(actual.trackCells, original.trackCells);
    EXPECT_EQ(actual.pianoCells, original.pianoCells);
    EXPECT_EQ(actual.loop, original.loop);
    EXPECT_EQ(actual.loopStart, original.loopStart);
    EXPECT_EQ(actual.loopEnd, original.loopEnd);
    EXPECT_EQ(actual.colorIndex, original.colorIndex);
    EXPECT_EQ(actual.mergedPatternIndex, original.mergedPatternIndex);
    EXPECT_EQ(actual.recordPatternIndex, original.recordPatternIndex);
    EXPECT_EQ(actual.trackControlPanelW, original.trackControlPanelW);
    ASSERT_EQ(actual.tempos.size(), original.tempos.size());
    for (qsizetype i = 0; i < original.tempos.size(); ++i) {
        EXPECT_EQ(actual.tempos.at(i)->pos, original.tempos.at(i)->pos);
        // Exact on purpose: the generator's extra 1e-7 would be lost by a rounded bpm.
        EXPECT_EQ(actual.tempos.at(i)->bpm, original.tempos.at(i)->bpm);
        EXPECT_EQ(actual.tempos.at(i)->isLerp, original.tempos.at(i)->isLerp);
    }
    // Stops here if no master was read, since the next line reads through the pointer.
    ASSERT_TRUE(actual.master);
    EXPECT_EQ(actual.master->gain, original.master->gain);
    ASSERT_EQ(actual.tracks.size(), original.tracks.size());
    for (qsizetype i = 0; i < original.tracks.size(); ++i) {
        SCOPED_TRACE(QString("track %1").arg(i).toStdString());
        expectTrackEqual(actual.tracks.at(i), original.tracks.at(i));
    }
}

// Each test gets its own temporary folder and a project generated from its seed, so the two tests
// below work on separate folders and leave no files for one another.
class ProjectRoundTripTest : public ::testing::TestWithParam<quint32>
{
protected:
    void SetUp() override
    {
        installTestLanguagePlans();
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // folder that does not exist.
        ASSERT_TRUE(m_dir.isValid());
        m_projectPath = m_dir.filePath("song.qovp");
        // The folder must be known before the project is generated, because about half of the
        // audio paths are built from it.
        m_original = RecordGenerator(GetParam(), QDir(m_dir.path()).absolutePath()).project();
    }

    QTemporaryDir m_dir;
    QString m_projectPath;
    ProjectInfo m_original;
};

TEST_P(ProjectRoundTripTest, ThroughBytes)
{
    // Runs once with a project path and once without. In the second pass there is no folder to
    // store audio paths against, yet the same absolute paths must come back.
    for (const QString &path : {m_projectPath, QString()}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray bytes;
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        ProjectFileIO::composeProject(m_original, bytes, path, &error);
        ASSERT_EQ(error, ProjectFileIO::NoError);
        ASSERT_FALSE(bytes.isEmpty());

        // Starts as an error, so the check below passes only if parseProject sets the code to
        // NoError itself.
        ProjectFileIO::Error readError = ProjectFileIO::CannotOpenFile;
        const ProjectInfo parsed = ProjectFileIO::parseProject(bytes, path, &readError);
        ASSERT_EQ(readError, ProjectFileIO::NoError);
        expectProjectEqual(parsed, m_original);
    }
}

TEST_P(ProjectRoundTripTest, ThroughAFile)
{
    // Both codes in this test start as errors, for a success has to be reported and not just left
    // in place.
    ProjectFileIO::Error error = ProjectFileIO::CannotOpenFile;
    ASSERT_TRUE(ProjectFileIO::saveProject(m_original, m_projectPath, &error));
    ASSERT_EQ(error, ProjectFileIO::NoError);

    ProjectFileIO::Error readError = ProjectFileIO::CannotOpenFile;
    // This overload takes the path and opens the file itself, so reading from disk is covered
    // along with the parsing.
    const ProjectInfo parsed = ProjectFileIO::parseProject(m_projectPath, &readError);
    ASSERT_EQ(readError, ProjectFileIO::NoError);
    expectProjectEqual(parsed, m_original);
}

// Range leaves out its end, so the seeds are 1 to 12 and, with two tests, 24 cases run.
INSTANTIATE_TEST_SUITE_P(Seeds, ProjectRoundTripTest, ::testing::Range(1u, 13u));

} // namespace
