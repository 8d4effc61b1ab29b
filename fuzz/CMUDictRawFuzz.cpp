// The syllabified text form of the pronunciation dictionary.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "support/FuzzSupport.h"

namespace {

// Skipped inputs: a line whose word is only bracketed numbers, such as "(2)", names the
// empty word, which the dictionary answers with an assertion report by design; a word
// longer than the binary reader's nesting limit (4096 letters) cannot make the round trip.
bool isSkipped(const QString &text)
{
    static const QRegularExpression numbers(QStringLiteral("\\([0-9]+\\)"));
    for (const QString &part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = part.trimmed().split(QStringLiteral("  "));
        if (fields.size() == 2
            && (fields.first().size() > 4096 || fields.first().toLower().remove(numbers).isEmpty()))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    if (isSkipped(QString::fromUtf8(bytes)))
        return 0;

    CMUDictHelper dict;
    if (!dict.loadDictFromRaw(bytes))
        return 0;
    // A parsed text survives the binary form unchanged.
    const QByteArray written = dict.constructDictData();
    CMUDictHelper again;
    QOV_FUZZ_CHECK(again.loadDictFromBytes(written));
    QOV_FUZZ_CHECK(again.constructDictData() == written);
    return 0;
}
