#include "Component/Project/ProjectFileIOPrivateUtils.h"

#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/SingNoteInfo.h"

namespace ProjectFileIO::Private::Utils {

namespace {

constexpr int kMinNoteDur = 15;

QList<std::shared_ptr<SingNoteInfo>> withoutShortNotes(
    const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QList<std::shared_ptr<SingNoteInfo>> result;
    result.reserve(notes.size());
    for (const auto &note : notes) {
        if (note && note->dur >= kMinNoteDur)
            result.append(note);
    }
    return result;
}

} // namespace

QList<std::shared_ptr<SingNoteInfo>> sanitizeNoteInfoList(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, bool &changed)
{
    bool altered = false;
    QList<std::shared_ptr<SingNoteInfo>> result = withoutShortNotes(notes);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const auto &note = result.at(i);
        if (note->lyric != QLatin1String("-"))
            continue;
        if (i == 0) {
            const LanguageUtils *utils = LanguageUtils::instance();
            note->lyric = utils ? utils->getDefaultGrapheme(note->language) : QStringLiteral("la");
            altered = true;
            continue;
        }
        const auto &previous = result.at(i - 1);
        if (previous->pos + previous->dur != note->pos) {
            previous->dur = note->pos - previous->pos;
            altered = true;
        }
    }
    result = withoutShortNotes(result);
    changed = altered || result.size() != notes.size();
    return result;
}

} // namespace ProjectFileIO::Private::Utils
