// Server data of the multi-language file: language plans and the kana table. The input is
// read as one plan and as the whole file ("plans", "jp_word2romaji"); then the spellings and
// kana words it brought are looked up again.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "support/FuzzSupport.h"

namespace {

// Enough keys to reach every path, few enough to keep an input cheap.
constexpr int kMaxLookups = 64;

void loadPlan(const QJsonObject &plan)
{
    ChineseUtils::instance()->loadConfigPlan(plan);
    JapaneseUtils::instance()->loadConfigPlan(plan);
    EnglishUtils::instance()->loadConfigPlan(plan);
}

// A syllable is empty or has a vowel of its language.
void checkSyllable(LanguageNS::Language language, const Syllable &syllable)
{
    if (!syllable.vowel().isEmpty())
        QOV_FUZZ_CHECK(LanguageUtils::instance()->isVowel(language, syllable.vowel()));
}

void checkGrapheme(const Grapheme &grapheme, const QString &word, int kind)
{
    QOV_FUZZ_CHECK(grapheme.kind == Grapheme::Invalid || grapheme.kind == kind);
    QOV_FUZZ_CHECK(
        grapheme.kind == Grapheme::Invalid ? grapheme.text.isEmpty() : grapheme.text == word);
}

void lookUp(const QString &word)
{
    const ChineseUtils *chinese = ChineseUtils::instance();
    const JapaneseUtils *japanese = JapaneseUtils::instance();
    LanguageUtils *front = LanguageUtils::instance();

    checkSyllable(LanguageNS::Language::CHN, chinese->getSyllableOfWord(word));
    checkGrapheme(chinese->getGraphemeOfWord(word), word, Grapheme::Chinese);
    checkSyllable(LanguageNS::Language::JPN, japanese->getSyllableOfWord(word));
    checkGrapheme(japanese->getGraphemeOfWord(word), word, Grapheme::Japanese);
    for (const LanguageNS::Language language :
        {LanguageNS::Language::CHN, LanguageNS::Language::JPN}) {
        checkSyllable(language, front->getSyllableOfGrapheme(language, word));
        QOV_FUZZ_CHECK(front->getSyllablesOfWord(language, word).size() <= 1);
        QOV_FUZZ_CHECK(front->getGraphemesOfWord(language, word).size() <= 1);
        front->isValidWord(language, word);
    }
    if (japanese->isKana(word)) {
        QOV_FUZZ_CHECK(!word.isEmpty());
        for (const QChar character : word)
            QOV_FUZZ_CHECK(japanese->isValidCharacter(character));
    }
}

void lookUpKeys(const QJsonObject &object)
{
    int count = 0;
    for (auto it = object.constBegin(); it != object.constEnd() && count < kMaxLookups;
         ++it, ++count) {
        lookUp(it.key());
        lookUp(it.value().toString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject root = qovfuzz::jsonObject(qovfuzz::bytes(data, size));

    loadPlan(root);
    lookUpKeys(root.value(QStringLiteral("dict")).toObject());
    lookUpKeys(root.value(QStringLiteral("syllable_alias")).toObject());

    for (const QJsonValue &plan : root.value(QStringLiteral("plans")).toArray()) {
        loadPlan(plan.toObject());
        lookUpKeys(plan.toObject().value(QStringLiteral("dict")).toObject());
    }

    JapaneseUtils::instance()->loadRomajiHelper(root);
    lookUpKeys(root);
    const QJsonObject kana = root.value(QStringLiteral("jp_word2romaji")).toObject();
    JapaneseUtils::instance()->loadRomajiHelper(kana);
    lookUpKeys(kana);
    return 0;
}
