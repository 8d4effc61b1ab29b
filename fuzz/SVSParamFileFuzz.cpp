// An AI parameter file applied to a synthesis piece: consonant lengths into the notes and
// the AI default curves into the pattern.
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <memory>

#include "Component/Project/ParametersInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectTestLanguages.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "support/FuzzSupport.h"

namespace {

// A pattern at 1 s holding two touching notes, the first with two head consonants and one
// tail consonant, at 120 bpm.
std::shared_ptr<SingPattern> testPattern()
{
    // Built on the first call and shared by every later input, so whatever one input writes into
    // the notes is still there for the next.
    static const std::shared_ptr<SingPattern> pattern = [] {
        installTestLanguagePlans();
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        auto made = std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("p"), 960, 9600, 0, 9600, true,
                QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
        // The first note runs from 960 to 960 + 960 = 1920, exactly where the second starts, so
        // there is no gap between them.
        for (const int pos : {960, 1920}) {
            made->addNote(std::make_shared<SingNote>(
                std::make_shared<SingNoteInfo>(pos, 960, 60, QStringLiteral("la"), Syllable(),
                    LanguageNS::Language::ENG, QList<int> {}, QList<int> {}, nullptr, 0)));
        }
        made->notes().first()->setSyllable(
            Syllable::fromPhonemes(LanguageNS::Language::ENG, {"k", "t", "aa", "t"}));
        return made;
    }();
    return pattern;
}

// Splitting a curve into runs may drop values but must not invent points. A curve without a
// "values" array counts as 0 and so must give no points.
void checkCurve(const QJsonObject &curve)
{
    const qsizetype values = curve.value(QLatin1String("values")).toArray().size();
    qsizetype total = 0;
    for (const QList<QPointF> &points : SVSPiece::getParams(curve))
        total += points.size();
    QOV_FUZZ_CHECK(total <= values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject file = qovfuzz::jsonObject(qovfuzz::bytes(data, size));
    // The root object is tried as a curve too, so an input reaches the curve reader without the
    // nested "piece_params" layout.
    checkCurve(file);
    const QJsonObject params = file.value(QLatin1String("piece_params")).toObject();
    for (const QString &key : params.keys())
        checkCurve(params.value(key).toObject().value(QLatin1String("synth")).toObject());

    const std::shared_ptr<SingPattern> pattern = testPattern();
    // Clears what an earlier input left in the shared notes. Without this, a refused file after an
    // applied one would fail the empty head consonants check below.
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        note->setHeadConsonants({});
        note->setTailConsonants({});
        note->setBrLen(120);
    }
    SVSGroup group(nullptr, pattern);
    // The pieces are built from the notes as just reset; the two touching notes must land in one
    // piece.
    group.resetNotes();
    QOV_FUZZ_CHECK(group.pieces().size() == 1);
    SVSPiece *piece = group.pieces().first();
    // Read before setParams() so that a refused file can be shown to have left it alone.
    const double paramStart = piece->paramStartTime();
    const bool applied = piece->setParams(file, 0.5);
    const qsizetype entries = file.value(QLatin1String("notes")).toArray().size();
    // The piece holds two notes, and the file needs at least one entry for each: 1 entry is
    // refused, 2 or 3 are applied, whatever the entries contain.
    QOV_FUZZ_CHECK(applied == (entries >= 2));
    // A refused file changes nothing; an applied one stores lengths that fit in ticks.
    QOV_FUZZ_CHECK(applied || piece->paramStartTime() == paramStart);
    // Applying the parameters leaves only the audio to be redone; after a refusal everything is
    // still dirty.
    QOV_FUZZ_CHECK(piece->dirtyType() == (applied ? SVSDirty::Audio : SVSDirty::All));
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        QOV_FUZZ_CHECK(applied || note->headConsonants().isEmpty());
        // After a refusal this list may be empty, and the loop then checks nothing; a stored
        // length of 0 ticks would fail.
        for (const int length : note->tailConsonants())
            QOV_FUZZ_CHECK(length >= 1);
    }
    return 0;
}
