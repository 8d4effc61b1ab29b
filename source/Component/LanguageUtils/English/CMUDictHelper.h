#pragma once

#include <QByteArray>
#include <QChar>
#include <QDataStream>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

#include "Component/Project/Syllable.h"

// The English pronunciation dictionary: a letter tree from lower-case words to their
// pronunciations, each a list of sung syllables, read from the compiled-in binary form.
// Loading on the GUI thread (loadDictFromRaw also uses the global pool); any thread for
// look-ups once loaded. No lock: a load must never overlap look-ups.
class CMUDictHelper
{
public:
    using Pronunciation = QList<Syllable>;
    using PronunciationList = QList<Pronunciation>;

    // One node of the tree in its stream form: the children and the pronunciations of the
    // word ending here (empty for a mere prefix). The helper keeps its tree in a flatter
    // layout; this type is the node as the binary form and its stream operators know it.
    struct DictEntity
    {
        QHash<QChar, DictEntity> children;
        PronunciationList syllablesOptions;
    };

    static CMUDictHelper *instance();
    CMUDictHelper();

    // Starts reading the compiled-in dictionary on a worker thread, so that the next
    // loadCMUDict() finds it ready (or waits for it). Later calls do nothing until that
    // load. Any thread.
    static void prefetchCMUDict();
    // Reads the compiled-in dictionary (or takes what prefetchCMUDict read); false, keeping
    // the tree, when it cannot.
    bool loadCMUDict();
    // The same.
    bool loadDictFromData();
    // Reads the binary form from the bytes (compressed as the resource is): the tree is
    // replaced only by a complete, undamaged dictionary; false, keeping it, otherwise.
    bool loadDictFromBytes(const QByteArray &compressed);
    // Clears the tree and fills it from the syllabified text form; false, leaving the tree
    // empty, when any line does not parse.
    bool loadDictFromRaw(const QByteArray &raw);
    // The binary form of the current tree, compressed.
    QByteArray constructDictData() const;

    // An empty word is a caller error for both: an assertion report, nothing stored, an
    // empty answer.
    // Sets the pronunciations of exactly these code units (no case folding).
    void insertIntoDictTree(const QString &word, const PronunciationList &options);
    // The pronunciations of exactly these code units; empty when unknown.
    PronunciationList queryDictTree(const QString &word) const;

    // The following lower-case the word first.
    PronunciationList getSyllablesOptionsOfWord(const QString &word) const;
    // The first pronunciation, or the empty list.
    QList<Syllable> getSyllablesOfWord(const QString &word) const;
    // At least one pronunciation (a mere prefix does not count).
    bool exist(const QString &word) const;

private:
    // Marks Node::options as an offset into m_data rather than an index into m_options.
    static constexpr quint32 kStoredOptions = 0x80000000u;

    // Children of a node are one run of m_nodes, sorted by key, so a look-up is a binary
    // search per character and the whole tree is a few flat arrays. Pronunciations read
    // from the binary form stay in its bytes until asked for; inserted ones are kept
    // decoded.
    struct Node
    {
        char16_t key = 0;
        quint32 firstChild = 0;
        quint32 childCount = 0;
        // 0: none; kStoredOptions | offset of the option list in m_data; else an index
        // into m_options.
        quint32 options = 0;
    };

public:
    // A dictionary unpacked and checked, ready to replace the tree. Any thread.
    struct ParsedDict
    {
        std::vector<Node> nodes;
        QByteArray data;
        bool valid = false;
    };
    static ParsedDict parseDict(const QByteArray &compressed);

private:
    // Replaces the tree with parsed; false, keeping the tree, when it is not valid.
    bool adopt(ParsedDict parsed);

    friend class CMUDictReader;
    friend class CMUDictWriter;

    const Node *findChild(const Node &parent, char16_t key) const;
    PronunciationList optionsOf(const Node &node) const;
    void clear();

    std::vector<Node> m_nodes; // m_nodes[0] is the root
    std::vector<PronunciationList> m_options; // m_options[0] is the empty list
    QByteArray m_data; // the loaded binary form, unpacked
};

QDataStream &operator<<(QDataStream &stream, const CMUDictHelper::DictEntity &entity);
// Leaves the node unchanged and sets the stream's status on truncated or damaged data.
QDataStream &operator>>(QDataStream &stream, CMUDictHelper::DictEntity &entity);
