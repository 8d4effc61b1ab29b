#pragma once

#include <QDir>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"

struct SingNoteInfo;
class SingNote;

// Helpers the project file reader and writer share with the note exporters and importers:
// audio paths relative to the project's folder, curve values as fixed three-decimal texts,
// and the one repair of a sing-note list. Stateless; any thread (the sanitiser writes to the
// notes it is given, which nobody else may use meanwhile).
namespace ProjectFileIO::Private::Utils {

// The folder of the file at pathContext; an "autosave" folder stands for its parent (when
// that exists), so an auto-saved copy resolves paths like the project itself.
QDir getContextDir(const QString &pathContext);
// Whether path lies under the context folder (plain, case-sensitive prefix of the absolute
// texts); never for an empty context.
bool isRelativeToContext(const QString &pathContext, const QString &path);
// "./" + the path relative to the context folder when it lies under it, else path unchanged.
QString getRelativePathFromContext(const QString &pathContext, const QString &path);

// Fixed notation, three decimals: 0.5 -> "0.500".
QString composeFloat(float value);
QString composeFloat(double value);
QJsonArray composeFloatList(const QList<float> &values);
QJsonArray composeFloatList(const QList<double> &values);
// One value per element: a number as it is, a numeric text converted, anything else 0.
QList<float> parseFloatList(const QJsonArray &array);
QList<double> parseDoubleList(const QJsonArray &array);

// A note record seen as a note entity. Copies share the record; changes go to the record.
class SingNoteInfoEntityInterfaceAdapater
{
public:
    explicit SingNoteInfoEntityInterfaceAdapater(std::shared_ptr<SingNoteInfo> info)
        : m_info(std::move(info))
    { }

    int pos() const;
    int dur() const;
    void setDur(int dur) const;
    const QString &lyric() const;
    void setLyric(const QString &lyric) const;
    LanguageNS::Language language() const;

    const std::shared_ptr<SingNoteInfo> &info() const { return m_info; }

private:
    std::shared_ptr<SingNoteInfo> m_info;
};

QList<SingNoteInfoEntityInterfaceAdapater> adaptNoteInfos(
    const QList<std::shared_ptr<SingNoteInfo>> &infos);
QList<std::shared_ptr<SingNoteInfo>> deadaptNoteInfos(
    const QList<SingNoteInfoEntityInterfaceAdapater> &adapters);

namespace Detail {

constexpr int kMinNoteDur = 15;

// The lyric a leading tenuto note gets.
QString defaultLyric(LanguageNS::Language language);

inline const SingNoteInfoEntityInterfaceAdapater &noteEntity(
    const SingNoteInfoEntityInterfaceAdapater &adapter)
{
    return adapter;
}

template <typename Note>
Note &noteEntity(const std::shared_ptr<Note> &note)
{
    return *note;
}

inline bool isNote(const SingNoteInfoEntityInterfaceAdapater &adapter)
{
    return adapter.info() != nullptr;
}

template <typename Note>
bool isNote(const std::shared_ptr<Note> &note)
{
    return note != nullptr;
}

// Logs an element of a note list that holds no note.
void warnNullNote();

// Null elements go too: they are no notes, and the repair must not dereference them.
template <typename Entity>
QList<Entity> withoutShortNotes(const QList<Entity> &notes)
{
    QList<Entity> result;
    result.reserve(notes.size());
    for (const Entity &note : notes) {
        if (!isNote(note))
            warnNullNote();
        else if (noteEntity(note).dur() >= kMinNoteDur)
            result.append(note);
    }
    return result;
}

} // namespace Detail

// Drops notes shorter than 15 ticks and makes every tenuto note ("-") continue the note
// before it without gap or overlap (a leading one gets its language's default lyric).
// Notes are expected sorted by start; a null element is dropped with a warning. The notes
// themselves are changed; only the dropping is confined to the returned list. changed is
// always assigned.
template <typename Entity>
QList<Entity> sanitizeNoteEntities(const QList<Entity> &notes, bool &changed)
{
    bool altered = false;
    QList<Entity> result = Detail::withoutShortNotes(notes);
    for (qsizetype i = 0; i < result.size(); ++i) {
        auto &note = Detail::noteEntity(result.at(i));
        if (note.lyric() != QLatin1String("-"))
            continue;
        if (i == 0) {
            note.setLyric(Detail::defaultLyric(note.language()));
            altered = true;
            continue;
        }
        auto &previous = Detail::noteEntity(result.at(i - 1));
        if (previous.pos() + previous.dur() != note.pos()) {
            previous.setDur(note.pos() - previous.pos());
            altered = true;
        }
    }
    result = Detail::withoutShortNotes(result);
    changed = altered || result.size() != notes.size();
    return result;
}

QList<std::shared_ptr<SingNoteInfo>> sanitizeNoteInfoList(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, bool &changed);
QList<std::shared_ptr<SingNote>> sanitizeNoteList(
    const QList<std::shared_ptr<SingNote>> &notes, bool &changed);

} // namespace ProjectFileIO::Private::Utils
