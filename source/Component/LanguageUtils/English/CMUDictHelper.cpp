/*
 * Keeps an English pronunciation dictionary as a letter tree and looks words up in it. The tree is
 * a flat array of nodes linked by index, where the children of a node form one run sorted by key.
 * It is filled either from a compressed binary form, whose pronunciations stay as bytes until
 * asked for, or from text lines parsed in parallel. Binary loading parses into a separate result
 * and adopts it only when valid, which also lets a prefetch do the parsing early. Look-ups
 * lower-case the word, walk the tree and decode the options of the last node.
 */
#include "Component/LanguageUtils/English/CMUDictHelper.h"

#include <QFile>
#include <QFuture>
#include <QIODevice>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>

#include <algorithm>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Task/Prefetch.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

const QString kResourcePath = QStringLiteral(":/res/Component/LanguageUtils/cmudict_qovbin_v3");
const QString kMagic = QStringLiteral("QOVStudioDictBin");
constexpr qint16 kBinVersion = 1;
// Fixed so that a later Qt cannot change the bytes (Qt 6.4's default).
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Smallest stored sizes, to check counts against the bytes left before anything is sized.
constexpr qint64 kMinNodeEntryBytes = 2 + 4 + 4; // key, empty child map, no options
constexpr qint64 kMinOptionBytes = 4; // empty syllable list
constexpr qint64 kMinSyllableBytes = 4 * 4; // marker, head count, vowel, tail count
constexpr qint64 kMinStringBytes = 4;
// The readers recurse per letter: longer than any word, far below what the stack holds.
constexpr int kMaxDepth = 4096;
// The length word that QDataStream writes for a null QString, as distinct from 0 for an empty one.
constexpr quint32 kNullString = 0xFFFFFFFFu;
// The real dictionary unpacks to about 16 MB; a declared size far beyond it is damage.
constexpr quint32 kMaxUncompressedBytes = 256u * 1024u * 1024u;
// zlib cannot expand beyond about 1032 to 1.
constexpr qint64 kMaxZlibRatio = 1032;
// A node's options field holds either a byte offset combined with kStoredOptions or a plain index,
// so an offset must not reach the top bit. The 256 MB limit keeps offsets below 0x10000000.
static_assert(kMaxUncompressedBytes < 0x80000000u, "stored offsets share 32 bits with a flag");

qint64 bytesLeft(const QDataStream &stream)
{
    const QIODevice *device = stream.device();
    return device ? device->bytesAvailable() : 0;
}

// The product is taken in 64 bits, so the largest count cannot wrap round and pass. On failure the
// stream is marked corrupt, which is how a caller of operator>> learns of it.
bool fits(QDataStream &stream, quint32 count, qint64 minBytesEach)
{
    if (qint64(count) * minBytesEach <= bytesLeft(stream))
        return true;
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// Function-local statics are initialised once even when several pool threads arrive together,
// which parseLine relies on.
const QSet<QString> &vowelSet()
{
    static const QSet<QString> vowels {QStringLiteral("aa"), QStringLiteral("ax"),
        QStringLiteral("ae"), QStringLiteral("ah"), QStringLiteral("ao"), QStringLiteral("aw"),
        QStringLiteral("ay"), QStringLiteral("eh"), QStringLiteral("er"), QStringLiteral("ey"),
        QStringLiteral("ih"), QStringLiteral("iy"), QStringLiteral("ow"), QStringLiteral("oy"),
        QStringLiteral("uh"), QStringLiteral("uw")};
    return vowels;
}

const QSet<QString> &consonantSet()
{
    static const QSet<QString> consonants {QStringLiteral("b"), QStringLiteral("ch"),
        QStringLiteral("d"), QStringLiteral("dh"), QStringLiteral("f"), QStringLiteral("g"),
        QStringLiteral("hh"), QStringLiteral("jh"), QStringLiteral("k"), QStringLiteral("l"),
        QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("ng"), QStringLiteral("p"),
        QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("sh"), QStringLiteral("t"),
        QStringLiteral("th"), QStringLiteral("v"), QStringLiteral("w"), QStringLiteral("y"),
        QStringLiteral("z"), QStringLiteral("zh"), QStringLiteral("tr"), QStringLiteral("dr")};
    return consonants;
}

// "(2)", "(10)" anywhere in the word, left to right as a global replacement would.
QString removeBracketedNumbers(const QString &word)
{
    // Brackets without digits or without a closing bracket stay: "read(2)" gives "read", while
    // "a((2)" gives "a(", as the first bracket is copied and the scan starts afresh at the second.
    QString result;
    result.reserve(word.size());
    qsizetype i = 0;
    while (i < word.size()) {
        if (word.at(i) == QLatin1Char('(')) {
            qsizetype j = i + 1;
            while (
                j < word.size() && word.at(j) >= QLatin1Char('0') && word.at(j) <= QLatin1Char('9'))
                ++j;
            if (j > i + 1 && j < word.size() && word.at(j) == QLatin1Char(')')) {
                i = j + 1;
                continue;
            }
        }
        result.append(word.at(i));
        ++i;
    }
    return result;
}

// One text line holds one pronunciation, so the list is the syllables of a single reading, not
// alternatives.
struct ParsedLine
{
    QString word;
    QList<Syllable> syllables;
    QString error; // empty when the line parsed
};

ParsedLine failedLine(const QString &error)
{
    ParsedLine failed;
    failed.error = error;
    return failed;
}

// Runs on the global pool: touches only its line and the two phoneme sets. Reports a bad
// line in its result: an exception out of QtConcurrent::mapped would make Qt 6.4 drop the
// results stored so far without destroying them.
ParsedLine parseLine(const QString &line)
{
    // Two spaces divide word from phonemes. "READ(2)  R EH1 D" becomes the word "read" and one
    // syllable with head r, vowel eh and tail d.
    const QStringList parts = line.split(QStringLiteral("  "), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return failedLine(QStringLiteral("split for word error"));

    ParsedLine parsed;
    parsed.word = removeBracketedNumbers(parts.at(0).toLower());
    const QStringList syllableTexts
        = parts.at(1).toLower().split(QStringLiteral(" - "), Qt::KeepEmptyParts);
    // A " - " separates syllables: "HH AH0 - L OW1" gives hh+ah and l+ow.
    for (const QString &syllableText : syllableTexts) {
        QList<QString> head;
        QList<QString> tail;
        QString vowel;
        bool hasVowel = false;
        const QStringList phonemes = syllableText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString phoneme : phonemes) {
            // Digits are cut before the set look-up because the sets hold bare names: "eh1" is
            // matched as "eh".
            if (!phoneme.isEmpty() && phoneme.back().isDigit())
                phoneme.chop(1); // stress mark
            if (vowelSet().contains(phoneme)) {
                vowel = phoneme;
                hasVowel = true;
            } else if (consonantSet().contains(phoneme)) {
                (hasVowel ? tail : head).append(phoneme);
            } else {
                return failedLine(QStringLiteral("unknown phoneme: %1").arg(phoneme));
            }
        }
        // Drops this syllable alone; the rest of the line still counts. A line that loses its
        // whole list this way is no error, and loadDictFromRaw passes over it.
        if (!hasVowel) {
            (QOV_LOG_WARN).quote() << "No valid vowel found for" << parsed.word
                                   << "'s syllable, line=" << line << ", ignored.";
            continue;
        }
        Syllable syllable;
        syllable.setHeadConsonants(head);
        syllable.setVowel(vowel);
        syllable.setTailConsonants(tail);
        parsed.syllables.append(syllable);
    }
    return parsed;
}

bool readEntity(QDataStream &stream, CMUDictHelper::DictEntity &entity, int depth);

// Stream counterpart of readOptionList, used for DictEntity. The count is checked before reserve,
// so a damaged count cannot request more elements than a quarter of the bytes left.
bool readEntityOptions(QDataStream &stream, CMUDictHelper::PronunciationList &options)
{
    quint32 optionCount = 0;
    stream >> optionCount;
    if (stream.status() != QDataStream::Ok || !fits(stream, optionCount, kMinOptionBytes))
        return false;
    options.reserve(optionCount);
    for (quint32 i = 0; i < optionCount; ++i) {
        quint32 syllableCount = 0;
        stream >> syllableCount;
        if (stream.status() != QDataStream::Ok || !fits(stream, syllableCount, kMinSyllableBytes))
            return false;
        CMUDictHelper::Pronunciation option;
        option.reserve(syllableCount);
        for (quint32 j = 0; j < syllableCount; ++j) {
            Syllable syllable;
            stream >> syllable;
            if (stream.status() != QDataStream::Ok)
                return false;
            option.append(syllable);
        }
        options.append(option);
    }
    return true;
}

bool readEntity(QDataStream &stream, CMUDictHelper::DictEntity &entity, int depth)
{
    quint32 childCount = 0;
    stream >> childCount;
    if (stream.status() != QDataStream::Ok || !fits(stream, childCount, kMinNodeEntryBytes))
        return false;
    // A node at the depth limit may still be a leaf; it is refused only when it claims children.
    if (childCount > 0 && depth >= kMaxDepth) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // Not reserved: every enclosing map's count passed the same check, and together they
    // may claim far more than the bytes hold.
    QHash<QChar, CMUDictHelper::DictEntity> children;
    for (quint32 i = 0; i < childCount; ++i) {
        quint16 key = 0;
        stream >> key;
        CMUDictHelper::DictEntity child;
        if (stream.status() != QDataStream::Ok || !readEntity(stream, child, depth + 1))
            return false;
        children.insert(QChar(key), child); // a repeated key keeps its later node
    }
    CMUDictHelper::PronunciationList options;
    if (!readEntityOptions(stream, options))
        return false;
    entity.children = children;
    entity.syllablesOptions = options;
    return true;
}

// Walks the bytes of the binary form (in the stream's version-20 encoding) after the
// header. The launch read only checks every count and length and builds the node arena;
// a node's pronunciations stay as bytes and are decoded when looked up. Building every
// syllable up front made the read many times slower than unpacking the data, for words
// that a session mostly never asks for.
class CMUDictCursor
{
public:
    CMUDictCursor(const char *begin, const char *end)
        : m_begin(reinterpret_cast<const uchar *>(begin))
        , m_at(m_begin)
        , m_end(reinterpret_cast<const uchar *>(end))
    { }

    qint64 offset() const { return m_at - m_begin; }
    // Clamped to the range, so a bad distance stops at the end instead of leaving the buffer.
    void skip(qint64 bytes) { m_at += qBound<qint64>(0, bytes, left()); }
    qint64 left() const { return m_end - m_at; }
    // Takes 64 bits because CMUDictReader passes the sum of a new count and the entries still
    // pending.
    bool fits(quint64 count, qint64 minBytesEach) const
    {
        return qint64(count) * minBytesEach <= left();
    }

    // The length is tested before the position moves, so a failed read leaves the cursor where it
    // was. Big-endian is the default byte order of QDataStream, which writes these numbers.
    bool readU32(quint32 &value)
    {
        if (left() < 4)
            return false;
        value = qFromBigEndian<quint32>(m_at);
        m_at += 4;
        return true;
    }

    bool readU16(quint16 &value)
    {
        if (left() < 2)
            return false;
        value = qFromBigEndian<quint16>(m_at);
        m_at += 2;
        return true;
    }

    // A string's bytes; *units null for the null string.
    bool readString(const uchar **units, quint32 *unitCount)
    {
        quint32 bytes = 0;
        if (!readU32(bytes))
            return false;
        // A null string has no bytes after its length word. An empty one yields a non-null pointer
        // with zero units, and decodeString uses that difference to return a null or an empty
        // QString.
        if (bytes == kNullString) {
            *units = nullptr;
            *unitCount = 0;
            return true;
        }
        // The length counts bytes and a unit takes two, so an odd length means damage.
        if ((bytes & 1u) || bytes > left())
            return false;
        *units = m_at;
        *unitCount = bytes / 2;
        m_at += bytes;
        return true;
    }

    // The marker is skipped unread, whatever it holds, but it is a string all the same.
    bool skipMarker()
    {
        quint32 bytes = 0;
        if (!readU32(bytes))
            return false;
        if (bytes == kNullString)
            return true;
        if ((bytes & 1u) || bytes > left())
            return false;
        m_at += bytes;
        return true;
    }

private:
    const uchar *m_begin;
    const uchar *m_at;
    const uchar *m_end;
};

QString decodeString(const uchar *units, quint32 unitCount)
{
    if (!units)
        return QString();
    // Units are converted one at a time, since they are big-endian and may start at an odd
    // address.
    QString text(qsizetype(unitCount), Qt::Uninitialized);
    for (quint32 i = 0; i < unitCount; ++i)
        text[i] = QChar(qFromBigEndian<quint16>(units + 2 * i));
    return text;
}

// With phones null the strings are still walked and checked, but nothing is allocated. Both modes
// share this code so that whatever passes the check at load can be decoded later.
bool readPhoneList(CMUDictCursor &cursor, QList<QString> *phones)
{
    quint32 count = 0;
    if (!cursor.readU32(count) || !cursor.fits(count, kMinStringBytes))
        return false;
    if (phones)
        phones->reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const uchar *units = nullptr;
        quint32 unitCount = 0;
        if (!cursor.readString(&units, &unitCount))
            return false;
        if (phones)
            phones->append(decodeString(units, unitCount));
    }
    return true;
}

// One node's option list; checks only when options is null.
bool readOptionList(CMUDictCursor &cursor, CMUDictHelper::PronunciationList *options)
{
    // Leaves the cursor just past the list on success, which readChildren needs to find the next
    // entry. On failure options may be partly filled, so the caller has to discard it.
    quint32 optionCount = 0;
    if (!cursor.readU32(optionCount) || !cursor.fits(optionCount, kMinOptionBytes))
        return false;
    if (options)
        options->reserve(optionCount);
    for (quint32 i = 0; i < optionCount; ++i) {
        quint32 syllableCount = 0;
        if (!cursor.readU32(syllableCount) || !cursor.fits(syllableCount, kMinSyllableBytes))
            return false;
        CMUDictHelper::Pronunciation option;
        if (options)
            option.reserve(syllableCount);
        for (quint32 j = 0; j < syllableCount; ++j) {
            QList<QString> head;
            QList<QString> tail;
            const uchar *vowelUnits = nullptr;
            quint32 vowelLength = 0;
            // The stored order is marker, head, vowel, tail. Short-circuit evaluation keeps the
            // reads in that order and stops at the first bad one.
            if (!cursor.skipMarker() || !readPhoneList(cursor, options ? &head : nullptr)
                || !cursor.readString(&vowelUnits, &vowelLength)
                || !readPhoneList(cursor, options ? &tail : nullptr))
                return false;
            if (options) {
                Syllable syllable;
                syllable.setHeadConsonants(head);
                syllable.setVowel(decodeString(vowelUnits, vowelLength));
                syllable.setTailConsonants(tail);
                option.append(syllable);
            }
        }
        if (options)
            options->append(option);
    }
    return true;
}

} // namespace

// Checks the tree part and builds the node arena over it.
class CMUDictReader
{
public:
    CMUDictReader(CMUDictCursor &cursor, std::vector<CMUDictHelper::Node> &nodes)
        : m_cursor(cursor)
        , m_nodes(nodes)
    { }

    bool readTree()
    {
        // Node 0 is the root. It has no key and no option list in the file, so reading starts
        // directly with its child map.
        m_nodes.assign(1, CMUDictHelper::Node {});
        return readChildren(0, 0);
    }

private:
    // Reads one child map: a count, then for each entry its key, its own child map and its option
    // list. Nodes are reached by index throughout, because the resize in a nested call can move
    // the array and would invalidate a reference.
    bool readChildren(quint32 parent, int depth)
    {
        quint32 count = 0;
        // The entries of every open map still to come need their bytes too: checking each
        // count alone would let nested maps claim the same bytes over and over.
        if (!m_cursor.readU32(count) || !m_cursor.fits(m_pending + count, kMinNodeEntryBytes))
            return false;
        if (count == 0)
            return true;
        if (depth >= kMaxDepth)
            return false;
        // The whole run is allocated before descending, so siblings stay adjacent and their
        // descendants land behind them. If the root has two children they take slots 1 and 2, and
        // the children of slot 1 start at 3.
        const quint32 first = quint32(m_nodes.size());
        m_nodes.resize(m_nodes.size() + count);
        m_pending += count;
        for (quint32 i = 0; i < count; ++i) {
            // This entry is now being read, so its bytes are no longer reserved. Say 100 bytes
            // remain and a map claims 10 entries: after the first key and its nested count 94
            // bytes remain with 9 entries pending, so a nested count of 1 would need 100 and is
            // refused.
            --m_pending;
            quint16 key = 0;
            if (!m_cursor.readU16(key))
                return false;
            m_nodes[first + i].key = key;
            if (!readChildren(first + i, depth + 1))
                return false;
            // Taken after the children and before the options, and measured from the start of the
            // data, because optionsOf skips from there.
            const qint64 optionsAt = m_cursor.offset();
            quint32 optionCount = 0;
            // A copy of the cursor reads the count, so that readOptionList still starts at the
            // list's first byte. Nodes without options keep 0, the index of the shared empty list.
            CMUDictCursor peek = m_cursor;
            if (!peek.readU32(optionCount) || !readOptionList(m_cursor, nullptr))
                return false;
            if (optionCount > 0)
                m_nodes[first + i].options = CMUDictHelper::kStoredOptions | quint32(optionsAt);
        }
        // Stored order carries no meaning (the writer sorts); a repeated key keeps its later
        // node.
        auto begin = m_nodes.begin() + first;
        auto end = begin + count;
        auto byKey = [](const CMUDictHelper::Node &a, const CMUDictHelper::Node &b) {
            return a.key < b.key;
        };
        // findChild does a binary search and needs strictly rising keys. Comparing neighbours with
        // >= detects both disorder and duplicates, so a run already in order skips the sort.
        auto out = end;
        if (std::adjacent_find(
                begin, end, [](const auto &a, const auto &b) { return a.key >= b.key; })
            != end) {
            // Stability keeps equal keys in stored order, so the last of a group is the later
            // node. Keys b, a, b become a, b, b and then a, b with a child count of 2; the third
            // slot stays unused. Moving nodes is harmless to their subtrees, which they refer to
            // by index.
            std::stable_sort(begin, end, byKey);
            out = begin;
            for (auto it = begin; it != end; ++it) {
                if (it + 1 != end && (it + 1)->key == it->key)
                    continue;
                *out++ = *it;
            }
        }
        m_nodes[parent].firstChild = first;
        m_nodes[parent].childCount = quint32(out - begin);
        return true;
    }

    CMUDictCursor &m_cursor;
    std::vector<CMUDictHelper::Node> &m_nodes;
    quint64 m_pending = 0; // entries of open maps not yet begun
};

// Produces the layout that CMUDictReader reads, so a change to the order of fields must be made in
// both, along with kBinVersion.
class CMUDictWriter
{
public:
    CMUDictWriter(const CMUDictHelper &helper, QDataStream &stream)
        : m_helper(helper)
        , m_stream(stream)
    { }

    void writeChildren(const CMUDictHelper::Node &node)
    {
        m_stream << quint32(node.childCount);
        for (quint32 i = 0; i < node.childCount; ++i) {
            const CMUDictHelper::Node &child = m_helper.m_nodes[node.firstChild + i];
            m_stream << quint16(child.key);
            writeChildren(child);
            // Options follow the subtree. Those still held as bytes are decoded and encoded again,
            // so nodes from either source come out in the same form.
            m_stream << m_helper.optionsOf(child);
        }
    }

private:
    const CMUDictHelper &m_helper;
    QDataStream &m_stream;
};

CMUDictHelper *CMUDictHelper::instance()
{
    return singletonInstance<CMUDictHelper>();
}

CMUDictHelper::CMUDictHelper()
{
    // Gives a new object its root and empty list, so a query before loading finds nothing instead
    // of indexing an empty vector.
    clear();
}

void CMUDictHelper::clear()
{
    // Two slots are fixed: m_nodes[0] is the root and m_options[0] the empty list that nodes
    // without a pronunciation point to.
    m_nodes.assign(1, Node {});
    m_options.assign(1, PronunciationList {});
    m_data.clear();
}

CMUDictHelper::PronunciationList CMUDictHelper::optionsOf(const Node &node) const
{
    // Without the flag the field is an index into m_options, used for inserted words. With it the
    // rest is an offset into m_data, so those bytes must stay unchanged as long as the nodes do.
    if (!(node.options & kStoredOptions))
        return m_options[node.options];
    const qint64 at = node.options & ~kStoredOptions;
    CMUDictCursor cursor(m_data.constData(), m_data.constData() + m_data.size());
    cursor.skip(at);
    PronunciationList options;
    if (!readOptionList(cursor, &options))
        return {}; // checked at load; cannot happen
    return options;
}

namespace {

CMUDictHelper::ParsedDict parseBuiltInDict()
{
    QFile file(kResourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "fail to load CMUDict as file can not open.";
        return {};
    }
    return CMUDictHelper::parseDict(file.readAll());
}

Prefetch<CMUDictHelper::ParsedDict> s_prefetch;

} // namespace

void CMUDictHelper::prefetchCMUDict()
{
    s_prefetch.start(parseBuiltInDict);
}

bool CMUDictHelper::loadCMUDict()
{
    // A prefetched result is used even when it is invalid; adopt then returns false and the
    // resource is not parsed a second time.
    if (std::optional<ParsedDict> prefetched = s_prefetch.take())
        return adopt(std::move(*prefetched));
    return loadDictFromData();
}

bool CMUDictHelper::loadDictFromData()
{
    return adopt(parseBuiltInDict());
}

bool CMUDictHelper::loadDictFromBytes(const QByteArray &compressed)
{
    return adopt(parseDict(compressed));
}

CMUDictHelper::ParsedDict CMUDictHelper::parseDict(const QByteArray &compressed)
{
    // qUncompress sizes its buffer from the declared length: refuse one no zlib stream of
    // this size can fill before it allocates.
    QByteArray data;
    if (compressed.size() > 4) {
        // The first four bytes hold the unpacked size, as qCompress writes it. With 1000 bytes in
        // total, a declared size above 996 * 1032 = 1027872 is refused.
        const quint32 declared = qFromBigEndian<quint32>(compressed.constData());
        if (declared <= kMaxUncompressedBytes
            && qint64(declared) <= qint64(compressed.size() - 4) * kMaxZlibRatio)
            data = qUncompress(compressed);
    }

    // When the size was refused or unpacking failed, data is empty, so the header read below fails
    // and the function returns an invalid result.
    QDataStream stream(data);
    stream.setVersion(kStreamVersion);
    QString magic;
    qint16 version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != kMagic || version != kBinVersion) {
        QOV_LOG_WARN << "Failed to load CMUDict as not supported bin version.";
        return {};
    }

    // The tree is checked whole before it replaces the current one; its pronunciations
    // are decoded from these bytes on look-up.
    CMUDictCursor cursor(data.constData(), data.constData() + data.size());
    // The tree begins where the stream stopped: 36 bytes for the magic string with its length and
    // 2 for the version, so at byte 38.
    cursor.skip(stream.device()->pos());
    ParsedDict parsed;
    if (!CMUDictReader(cursor, parsed.nodes).readTree()) {
        QOV_LOG_WARN << "Failed to load CMUDict as the data is damaged; the dictionary is kept.";
        return {};
    }
    // The nodes hold offsets into exactly these bytes, so both have to travel together.
    parsed.data = data;
    parsed.valid = true;
    return parsed;
}

bool CMUDictHelper::adopt(ParsedDict parsed)
{
    if (!parsed.valid)
        return false;
    // Nodes and bytes are replaced as a pair. Freshly parsed nodes refer to m_data or to slot 0,
    // so the lists of words inserted earlier can be dropped.
    m_nodes.swap(parsed.nodes);
    m_options.assign(1, PronunciationList {});
    m_data = parsed.data;
    return true;
}

bool CMUDictHelper::loadDictFromRaw(const QByteArray &raw)
{
    // Clears before parsing, so a bad line leaves the dictionary empty, whereas a failed binary
    // load keeps the old one.
    clear();

    QStringList lines;
    const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString line = part.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("##")))
            lines.append(line);
    }

    QFuture<ParsedLine> future
        = QtConcurrent::mapped(QThreadPool::globalInstance(), lines, parseLine);
    future.waitForFinished();
    const QList<ParsedLine> results = future.results(); // in line order
    // Errors are looked for across the whole result before anything is inserted, so no partial
    // dictionary is built.
    for (const ParsedLine &result : results) {
        if (!result.error.isEmpty()) {
            QOV_LOG_CRITICAL << result.error; // the first bad line's
            return false;
        }
    }

    // Lines for the same word become its alternatives in line order: "read" and "read(2)" share
    // the key "read" and give two options. The hash's own order affects where nodes land, not what
    // a look-up finds.
    QHash<QString, PronunciationList> table;
    for (const ParsedLine &result : std::as_const(results)) {
        if (!result.syllables.isEmpty())
            table[result.word].append(result.syllables);
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        insertIntoDictTree(it.key(), it.value());
    return true;
}

QByteArray CMUDictHelper::constructDictData() const
{
    QByteArray data;
    {
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream.setVersion(kStreamVersion);
        // Written with the same stream version, magic and number that parseDict checks. The root's
        // options are not written, matching readTree.
        stream << kMagic << kBinVersion;
        CMUDictWriter(*this, stream).writeChildren(m_nodes.front());
    }
    return qCompress(data, -1);
}

// Needs the children sorted by key; a leaf has an empty range and gives null. The pointer is into
// m_nodes and is valid only until that vector grows.
const CMUDictHelper::Node *CMUDictHelper::findChild(const Node &parent, char16_t key) const
{
    const Node *begin = m_nodes.data() + parent.firstChild;
    const Node *end = begin + parent.childCount;
    const Node *found = std::lower_bound(
        begin, end, key, [](const Node &node, char16_t k) { return node.key < k; });
    return (found != end && found->key == key) ? found : nullptr;
}

void CMUDictHelper::insertIntoDictTree(const QString &word, const PronunciationList &options)
{
    quint32 index = 0;
    for (const QChar character : word) {
        const char16_t key = character.unicode();
        if (const Node *child = findChild(m_nodes[index], key)) {
            // Turned into an index at once, because a later step may reallocate the nodes.
            index = quint32(child - m_nodes.data());
            continue;
        }
        // A node's children stay one sorted run: the run grows by moving to the end.
        const Node parent = m_nodes[index];
        const size_t needed = m_nodes.size() + parent.childCount + 1;
        // Reserving just the needed size would reallocate on nearly every new letter, so capacity
        // at least doubles.
        if (needed > m_nodes.capacity())
            m_nodes.reserve(std::max(needed, m_nodes.capacity() * 2));
        // Rebuilds the run at the end with the new key in its place. With a and c in slots 5 and 6
        // of 9 nodes, adding b writes a, b, c to 9, 10 and 11, points the parent at 9 with 3
        // children and goes on from 10. Slots 5 and 6 are left unused.
        const quint32 first = quint32(m_nodes.size());
        quint32 position = 0;
        while (position < parent.childCount && m_nodes[parent.firstChild + position].key < key)
            ++position;
        for (quint32 i = 0; i < position; ++i)
            m_nodes.push_back(m_nodes[parent.firstChild + i]);
        Node created;
        created.key = key;
        m_nodes.push_back(created);
        for (quint32 i = position; i < parent.childCount; ++i)
            m_nodes.push_back(m_nodes[parent.firstChild + i]);
        m_nodes[index].firstChild = first;
        m_nodes[index].childCount = parent.childCount + 1;
        index = first + position;
    }
    Node *valueRef = word.isEmpty() ? nullptr : &m_nodes[index];
    A_ASSERT(valueRef);
    if (!valueRef)
        return;
    // Slot 0 is shared by nodes without options and stored bytes are read-only, so either case
    // gets a new slot. A word that already has its own slot has its list replaced, not extended.
    if (valueRef->options == 0 || (valueRef->options & kStoredOptions)) {
        valueRef->options = quint32(m_options.size());
        m_options.push_back(options);
    } else {
        m_options[valueRef->options] = options;
    }
}

CMUDictHelper::PronunciationList CMUDictHelper::queryDictTree(const QString &word) const
{
    const Node *value = word.isEmpty() ? nullptr : &m_nodes.front();
    A_ASSERT(value);
    if (!value)
        return {};
    for (const QChar character : word) {
        // Reaching a node does not make the text a word: with only "read" inserted, "rea" ends on
        // a node whose options are the empty list, the same answer as for an unknown word.
        value = findChild(*value, character.unicode());
        if (!value)
            return {};
    }
    return optionsOf(*value);
}

CMUDictHelper::PronunciationList CMUDictHelper::getSyllablesOptionsOfWord(const QString &word) const
{
    // parseLine stores keys in lower case, so the query has to match that.
    return queryDictTree(word.toLower());
}

QList<Syllable> CMUDictHelper::getSyllablesOfWord(const QString &word) const
{
    const PronunciationList options = getSyllablesOptionsOfWord(word);
    // The first option is the one from the earliest line when the dictionary came from text.
    return options.isEmpty() ? QList<Syllable> {} : options.constFirst();
}

bool CMUDictHelper::exist(const QString &word) const
{
    return !getSyllablesOptionsOfWord(word).isEmpty();
}

QDataStream &operator<<(QDataStream &stream, const CMUDictHelper::DictEntity &entity)
{
    // Children come before options, the order in which readEntity takes them back.
    stream << entity.children << entity.syllablesOptions;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, CMUDictHelper::DictEntity &entity)
{
    // Read into a local, so a failed read leaves the caller's entity as it was and the stream
    // status reports the failure.
    CMUDictHelper::DictEntity read;
    if (readEntity(stream, read, 0))
        entity = read;
    return stream;
}
