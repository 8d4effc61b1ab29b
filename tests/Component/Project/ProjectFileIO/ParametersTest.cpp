/*
 * Checks how Impl::parseParameters turns the "parameters" object of a sing pattern into a
 * ParametersInfo record. The cases sit in one table of JSON text, file version and outcome. A case
 * that should be read has its record flattened to one line by describe and compared as text; a
 * case without an expected line must throw ParseException with InvalidFile and may also have to
 * log a given message. A new curve in the record has to be added to describe, or the table cannot
 * see it.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include "Component/Project/ParametersInfo.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"
#include "support/LogCapture.h"

namespace {

using ProjectFileIO::Private::Impl;
using ProjectFileIO::Private::ParseException;

// An empty curve gives an empty string, which describe leaves out. A segment without values still
// shows its offset, so offset 4194304 with no values prints as pitch[4194304:] and differs from
// having no segment.
QString describeCurve(const char *name, const DataParamList &curve)
{
    QStringList segments;
    for (const auto &segment : curve) {
        QStringList values;
        // QString::number prints six significant digits, which hides float rounding: 0.1 stored as
        // a float still prints as 0.1, so the table can use short decimals.
        for (float value : segment->values)
            values.append(QString::number(value));
        segments.append(QString::number(segment->offset) + ':' + values.join(','));
    }
    return curve.isEmpty() ? QString() : QLatin1String(name) + '[' + segments.join(' ') + ']';
}

// The record in one line, empty lists left out: "A[(pos,value,flag)..] pitch[offset:v,v ..] ..".
QString describe(const ParametersInfo &info)
{
    // Anchor groups come first, one A[...] for each group, then the curves in the order of the
    // array below. Expected texts must follow that order whatever the key order in the JSON.
    QStringList parts;
    for (const auto &group : info.anchorGroups) {
        QString text = QStringLiteral("A[");
        for (const AnchorInfo &anchor : group)
            text += QStringLiteral("(%1,%2,%3)").arg(anchor.pos).arg(anchor.pitch).arg(anchor.mode);
        parts.append(text + ']');
    }
    // The entries hold references into info, so nothing is copied and the array must not outlive
    // this call.
    const struct
    {
        const char *name;
        const DataParamList &curve;
    } curves[] = {
        {"pitch", info.pitchDelta},
        {"energy", info.energy},
        {"tension", info.tension},
        {"breathiness", info.breathiness},
        {"falsetto", info.falsetto},
        {"gender", info.gender},
        {"realEnergy", info.realEnergy},
        {"realTension", info.realTension},
        {"realBreathiness", info.realBreathiness},
        {"realFalsetto", info.realFalsetto},
        {"vuv", info.vuv},
    };
    for (const auto &c : curves) {
        // The name printed is the one from the array, so a curve read into another curve's field
        // shows up as a mismatch in the text.
        const QString text = describeCurve(c.name, c.curve);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(' ');
}

// One row of the table. A row with an expected text must be read without an exception; its
// warning, if it had one, would not be checked, because the test moves on before that step.
struct Case
{
    // Shown in the trace of a failure, which is how a failing row is found in the loop.
    const char *name;
    const char *parameters; // JSON object text
    // Selects the conversion of old values. In version 0 the presence of a gender curve matters as
    // well: tension 1 becomes 2 with one and 1.5 without, and falsetto 0 stays 0 with one but
    // becomes 0.5 without. Version 1 and version 5 rows keep their values as written.
    int version;
    const char *expected; // describe() of the record; null: refused with InvalidFile
    const char *warning = nullptr;
};

// Pattern length 1920 throughout.
const Case kCases[] = {
    {"odd anchor points",
        R"({"pitchDelta":[{"type":"anchor","points":["0","60","480","62","960"]}]})", 5, nullptr,
        "Anchors points array contains odd elements."},
    {"short pointsVUV",
        R"({"pitchDelta":[{"type":"anchor","points":["0","60","480","62"],"pointsVUV":[1]}]})", 5,
        "A[(0,60,1)(480,62,0)]"},
    {"long pointsVUV",
        R"({"pitchDelta":[{"type":"anchor","points":["0","60","480","62"],"pointsVUV":[1,0,1]}]})",
        5, "A[(0,60,1)(480,62,0)]"},
    {"pointsVUV not an array",
        R"({"pitchDelta":[{"type":"anchor","points":["0","60","480","62"],"pointsVUV":"x"}]})", 5,
        "A[(0,60,0)(480,62,0)]"},
    {"anchors at and after the end",
        R"({"pitchDelta":[{"type":"anchor","points":["1920","61","1920.5","62"]},)"
        R"({"type":"anchor","points":["2000","63"]}]})",
        5, "A[(1920,61,0)]"},
    {"anchors as numbers", R"({"pitchDelta":[{"type":"anchor","points":[0.5,60.25]}]})", 5,
        "A[(0.5,60.25,0)]"},
    {"pitch offsets mixed with anchors, past the end kept",
        R"({"pitchDelta":[{"type":"anchor","points":["0","60"]},{"type":"data","offset":5000,"values":["0.250",1]},{},{"type":"other"}]})",
        5, "A[(0,60,0)] pitch[5000:0.25,1]"},
    {"empty pitch entry", R"({"pitchDelta":[{}]})", 5, ""},
    {"curve stops at the first segment past the end",
        R"({"energy":[{"type":"data","offset":0,"values":["0.500"]},{"type":"data","offset":2000,"values":["1"]},{"type":"data","offset":100,"values":["1"]}]})",
        5, "energy[0:0.5]"},
    {"segment at the end is read", R"({"vuv":[{"type":"data","offset":1920,"values":["1.000"]}]})",
        5, "vuv[1920:1]"},
    {"texts and numbers alike, junk is 0",
        R"({"tension":[{"type":"data","offset":3,"values":["0.125",0.125,"x",null]}],"gender":[{"type":"data","values":[1]}]})",
        5, "tension[3:0.125,0.125,0,0] gender[0:1]"},
    {"capital Data", R"({"energy":[{"type":"Data","offset":0,"values":[]}]})", 5, nullptr,
        "Parameterenergy's type should be data."},
    {"missing type", R"({"realFalsetto":[{"offset":0,"values":[]}]})", 5, nullptr,
        "ParameterrealFalsetto's type should be data."},
    {"all keys of version 1",
        R"({"energy":[{"type":"data","values":["0.25"]}],"tension":[{"type":"data","values":["0.25"]}],)"
        R"("breathiness":[{"type":"data","values":["0.75"]}],"falsetto":[{"type":"data","values":["0"]}],)"
        R"("gender":[{"type":"data","values":["0.75"]}],"realEnergy":[{"type":"data","values":["0.1"]}],)"
        R"("realTension":[{"type":"data","values":["0.2"]}],"realBreathiness":[{"type":"data","values":["0.3"]}],)"
        R"("realFalsetto":[{"type":"data","values":["0.4"]}],"vuv":[{"type":"data","values":["1"]}]})",
        1,
        "energy[0:0.25] tension[0:0.25] breathiness[0:0.75] falsetto[0:0] gender[0:0.75] "
        "realEnergy[0:0.1] realTension[0:0.2] realBreathiness[0:0.3] realFalsetto[0:0.4] vuv[0:1]"},
    {"version 0 with gender",
        R"({"energy":[{"type":"data","values":["0.25","0.75"]}],"tension":[{"type":"data","values":["0.5","1"]}],)"
        R"("breathiness":[{"type":"data","values":["0.25","0.75"]}],"falsetto":[{"type":"data","values":["0"]}],)"
        R"("gender":[{"type":"data","values":["0.25","0.75"]}],"vuv":[{"type":"data","values":["1"]}],)"
        R"("realEnergy":[{"type":"data","values":["1"]}],"pitchDelta":[{"type":"data","values":["0.75"]}]})",
        0,
        "pitch[0:0.75] energy[0:0.5,1.5] tension[0:1,2] breathiness[0:0.5,2.5] falsetto[0:0] "
        "gender[0:0,1]"},
    {"version 0 without gender",
        R"({"energy":[{"type":"data","values":["0.25","1"]}],"tension":[{"type":"data","values":["0","1"]}],)"
        R"("breathiness":[{"type":"data","values":["0.5","1"]}],"falsetto":[{"type":"data","values":["0","0.5"]}],)"
        R"("realTension":[{"type":"data","values":["1"]}]})",
        0, "energy[0:0.5,2] tension[0:0.7,1.5] breathiness[0:1,2.5] falsetto[0:0.5,1]"},
    {"version 0 never reads the later curves",
        R"({"vuv":[{"type":"Data"}],"realEnergy":[{"type":"x"}]})", 0, ""},
    // Caps: the model allocates per tick up to a segment's end.
    {"negative curve offset", R"({"energy":[{"type":"data","offset":-1,"values":["1"]}]})", 5,
        nullptr},
    {"negative pitch offset", R"({"pitchDelta":[{"type":"data","offset":-1,"values":["1"]}]})", 5,
        nullptr},
    {"pitch offset at the cap", R"({"pitchDelta":[{"type":"data","offset":4194304,"values":[]}]})",
        5, "pitch[4194304:]"},
    {"pitch offset beyond the cap",
        R"({"pitchDelta":[{"type":"data","offset":4194305,"values":["1"]}]})", 5, nullptr},
    {"curve offset beyond the cap", R"({"gender":[{"type":"data","offset":1e12,"values":["1"]}]})",
        5, nullptr},
    {"anchor beyond the cap", R"({"pitchDelta":[{"type":"anchor","points":["-4194305","60"]}]})", 5,
        nullptr},
    {"anchor not a finite number", R"({"pitchDelta":[{"type":"anchor","points":["1e39","60"]}]})",
        5, nullptr},
    {"a fractional offset reads as 0",
        R"({"energy":[{"type":"data","offset":2.5,"values":["1"]}]})", 5, "energy[0:1]"},
};

// Every row runs in this one test, so expectations inside the loop are mostly non-fatal and the
// remaining rows still run after a failure.
TEST(ProjectFileParametersTest, ReadsTheParametersObject)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QJsonParseError parseError;
        const QJsonObject parameters
            = QJsonDocument::fromJson(QByteArray(c.parameters), &parseError).object();
        // Text that does not parse would give an empty object, and a row that expects an empty
        // record would then pass for no reason. This is a mistake in the table, so it ends the
        // test.
        ASSERT_EQ(parseError.error, QJsonParseError::NoError);
        // Created anew for each row, so a message logged for an earlier row cannot satisfy this
        // one's warning.
        LogCapture log;
        if (c.expected) {
            // The length 1920 decides several rows. An anchor at 1920 is kept and one at 1920.5
            // dropped; a segment at offset 1920 is read, while one at 2000 ends its curve, so a
            // later segment at offset 100 is lost too. Pitch segments are exempt: offset 5000 is
            // kept.
            EXPECT_EQ(describe(Impl::parseParameters(parameters, 1920, c.version)),
                QLatin1String(c.expected));
            continue;
        }
        try {
            Impl::parseParameters(parameters, 1920, c.version);
            // Reached only when the call above returns normally. The failure is not fatal, so the
            // loop goes on.
            ADD_FAILURE() << "not refused";
        } catch (const ParseException &e) {
            // Just ParseException is caught; an exception of another type leaves the loop and
            // fails the whole test.
            EXPECT_EQ(e.error(), ProjectFileIO::InvalidFile);
        }
        if (c.warning) {
            EXPECT_TRUE(log.contains(QLatin1String(c.warning)));
        }
    }
}

TEST(ProjectFileParametersTest, MissingObjectGivesEmptyRecord)
{
    // An object without keys is also what Qt gives for a "parameters" value that is absent or not
    // an object. The empty text proves that neither anchors nor curves were made up.
    EXPECT_EQ(describe(Impl::parseParameters(QJsonObject(), 1920, 5)), QString());
}

} // namespace
