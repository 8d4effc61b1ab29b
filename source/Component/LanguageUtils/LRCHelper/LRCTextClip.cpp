/*
 * Cuts a blank-free text into graphemes in three levels: a text clip into runs of one language, a
 * run into word clips, and a word clip into graphemes. Each level owns the next through raw
 * pointers, so copies are deep and destructors delete. Ask a clip for its graphemes once: the
 * cutting steps append to their lists without clearing them, so a second call would repeat the
 * result.
 */
#include "Component/LanguageUtils/LRCHelper/LRCTextClip.h"

#include <utility>

#include "Base/Core/QString/QStringHelper.h"
#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

// The language whose character test takes c first (Chinese, English, Japanese), or Invalid.
int languageKindOf(const QString &c)
{
    // The order matters for characters shared between scripts: one that both the Chinese and the
    // Japanese test accept becomes Chinese.
    if (const ChineseUtils *chinese = ChineseUtils::instance();
        chinese && chinese->isValidCharacter(c))
        return Grapheme::Chinese;
    if (EnglishUtils::isValidCharacter(c))
        return Grapheme::English;
    if (const JapaneseUtils *japanese = JapaneseUtils::instance();
        japanese && japanese->isValidCharacter(c))
        return Grapheme::Japanese;
    return Grapheme::Invalid;
}

bool isKana(const QString &text)
{
    const JapaneseUtils *japanese = JapaneseUtils::instance();
    return japanese && japanese->isKana(text);
}

// Gives every copy its own clips; with shared pointers two destructors would delete the same clip.
// Null entries stay null, so positions are kept.
template <typename T>
QList<T *> deepCopy(const QList<T *> &clips)
{
    QList<T *> copies;
    copies.reserve(clips.size());
    for (const T *clip : clips)
        copies.append(clip ? new T(*clip) : nullptr);
    return copies;
}

} // namespace

LRCLanguageClip::LRCLanguageClip(const LRCLanguageClip &other)
    : kind(other.kind)
    , text(other.text)
    , wordClips(deepCopy(other.wordClips))
{ }

// The exchange leaves the source's list empty, so its destructor has no clips to delete.
LRCLanguageClip::LRCLanguageClip(LRCLanguageClip &&other) noexcept
    : kind(other.kind)
    , text(std::move(other.text))
    , wordClips(std::exchange(other.wordClips, {}))
{ }

// The parameter is already a copy or a moved value, so swapping is enough: the old clips are
// deleted with it, and self-assignment works.
LRCLanguageClip &LRCLanguageClip::operator=(LRCLanguageClip other) noexcept
{
    std::swap(kind, other.kind);
    std::swap(text, other.text);
    std::swap(wordClips, other.wordClips);
    return *this;
}

LRCLanguageClip::~LRCLanguageClip()
{
    qDeleteAll(wordClips);
}

void LRCLanguageClip::toWordClips()
{
    switch (kind) {
    case Grapheme::Tenuto:
    case Grapheme::Placeholder:
    case Grapheme::English:
        // The text is passed on with its digits and syllable choice, which the Chinese and
        // Japanese cases strip.
        appendWordClip(kind, text);
        break;
    case Grapheme::Chinese: {
        const QString word = LanguageUtils::graphemeToWord(text);
        // One word clip for each character: a run of three gives three clips.
        for (const QChar character : word)
            appendWordClip(Grapheme::Chinese, QString(character));
        break;
    }
    case Grapheme::Japanese:
        appendKanaGroups(LanguageUtils::graphemeToWord(text));
        break;
    default:
        break;
    }
}

QList<Grapheme> LRCLanguageClip::toGramphemeClips()
{
    if (text.isEmpty())
        return {};
    toWordClips();
    QList<Grapheme> graphemes;
    for (const LRCWordClip *clip : std::as_const(wordClips)) {
        if (clip)
            graphemes.append(clip->toGramphemeClips());
    }
    return graphemes;
}

void LRCLanguageClip::appendWordClip(int clipKind, const QString &clipText)
{
    auto *clip = new LRCWordClip;
    clip->kind = clipKind;
    clip->text = clipText;
    wordClips.append(clip);
}

void LRCLanguageClip::appendKanaGroups(const QString &word)
{
    // Takes the longest kana word of up to three characters at each position. If the table has きゃ
    // and く but not きゃく, then きゃく fails at length 3, matches きゃ at 2, and く follows as a second
    // clip.
    qsizetype pos = 0;
    while (pos < word.size()) {
        const qsizetype left = word.size() - pos;
        qsizetype taken = 0;
        for (qsizetype length : {3, 2, 1}) {
            // The length test is needed because mid() shortens a request that runs past the end: a
            // last single kana would otherwise match as three.
            if (length <= left && isKana(word.mid(pos, length))) {
                taken = length;
                break;
            }
        }
        if (taken > 0)
            appendWordClip(Grapheme::Japanese, word.mid(pos, taken));
        // A character that starts no kana word is skipped, which also keeps the loop moving.
        pos += taken > 0 ? taken : 1;
    }
}

LRCTextClip::LRCTextClip(const LRCTextClip &other)
    : text(other.text)
    , languageClips(deepCopy(other.languageClips))
{ }

LRCTextClip::LRCTextClip(LRCTextClip &&other) noexcept
    : text(std::move(other.text))
    , languageClips(std::exchange(other.languageClips, {}))
{ }

LRCTextClip &LRCTextClip::operator=(LRCTextClip other) noexcept
{
    std::swap(text, other.text);
    std::swap(languageClips, other.languageClips);
    return *this;
}

LRCTextClip::~LRCTextClip()
{
    qDeleteAll(languageClips);
}

void LRCTextClip::toLanguageClips()
{
    // The run that further characters of its language extend; null after a mark.
    LRCLanguageClip *open = nullptr;
    // Clips are allocated singly, so the returned pointer stays valid while the list grows; the
    // list owns them.
    const auto append = [this](int kind, const QString &clipText) {
        auto *clip = new LRCLanguageClip;
        clip->kind = kind;
        clip->text = clipText;
        languageClips.append(clip);
        return clip;
    };
    // "ab2-c" gives the clips "ab2", "-" and "c": the digit extends the open run and the mark
    // closes it. A character that no test accepts is dropped without closing the run, so letters
    // of one language on either side of it join.
    for (const QChar unit : std::as_const(text)) {
        const QString c(unit);
        if (LanguageUtils::isTenuto(c)) {
            append(Grapheme::Tenuto, QStringLiteral("-"));
            open = nullptr;
        } else if (LanguageUtils::isPlaceholder(c)) {
            append(Grapheme::Placeholder, QStringLiteral("?"));
            open = nullptr;
        } else if (LanguageUtils::isSlash(c) || QStringHelper::isNumberString(c)) {
            // A syllable choice or digits belong to the run before them; alone they are noise.
            if (open)
                open->text.append(c);
        } else if (const int kind = languageKindOf(c); kind != Grapheme::Invalid) {
            // A change of language starts a new clip, and later digits then attach to that one.
            if (open && open->kind == kind)
                open->text.append(c);
            else
                open = append(kind, c);
        }
    }
}

QList<Grapheme> LRCTextClip::toGramphemeClips()
{
    if (text.isEmpty())
        return {};
    toLanguageClips();
    QList<Grapheme> graphemes;
    // Clips are visited in text order, so the graphemes keep the order of the lyric.
    for (LRCLanguageClip *clip : std::as_const(languageClips)) {
        if (clip)
            graphemes.append(clip->toGramphemeClips());
    }
    return graphemes;
}
