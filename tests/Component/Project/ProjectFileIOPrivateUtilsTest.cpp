#include <gtest/gtest.h>

#include "Component/Project/ProjectFileIOPrivateUtils.h"
#include "Component/Project/SingNoteInfo.h"

namespace {

using ProjectFileIO::Private::Utils::sanitizeNoteInfoList;

struct NoteRow
{
    int pos;
    int dur;
    QString lyric;
};

QList<std::shared_ptr<SingNoteInfo>> notes(const QList<NoteRow> &rows)
{
    QList<std::shared_ptr<SingNoteInfo>> result;
    for (const NoteRow &row : rows) {
        auto note = std::make_shared<SingNoteInfo>();
        note->pos = row.pos;
        note->dur = row.dur;
        note->lyric = row.lyric;
        note->language = LanguageNS::Language::JPN;
        result.append(note);
    }
    return result;
}

TEST(ProjectFileIOPrivateUtilsTest, SanitizesTenutoNotesAndShortNotes)
{
    const struct
    {
        QList<NoteRow> in;
        QList<NoteRow> out;
        bool changed;
    } cases[] = {
        {{{0, 480, "la"}, {600, 480, "-"}}, {{0, 600, "la"}, {600, 480, "-"}}, true},
        {{{0, 480, "la"}, {480, 480, "-"}}, {{0, 480, "la"}, {480, 480, "-"}}, false},
        {{{0, 480, "la"}, {400, 480, "-"}}, {{0, 400, "la"}, {400, 480, "-"}}, true},
        {{{0, 480, "-"}}, {{0, 480, "ra"}}, true},
        {{{0, 14, "la"}, {20, 15, "li"}}, {{20, 15, "li"}}, true},
        {{{0, 480, "la"}, {480, 10, "x"}, {600, 480, "-"}}, {{0, 600, "la"}, {600, 480, "-"}},
            true},
        {{{0, 480, "la"}, {10, 480, "-"}}, {{10, 480, "-"}}, true},
        {{}, {}, false},
    };
    for (const auto &c : cases) {
        const auto input = notes(c.in);
        bool changed = !c.changed;
        const auto output = sanitizeNoteInfoList(input, changed);
        EXPECT_EQ(changed, c.changed);
        ASSERT_EQ(output.size(), c.out.size());
        for (qsizetype i = 0; i < output.size(); ++i) {
            EXPECT_EQ(output[i]->pos, c.out[i].pos);
            EXPECT_EQ(output[i]->dur, c.out[i].dur);
            EXPECT_EQ(output[i]->lyric, c.out[i].lyric);
            EXPECT_TRUE(input.contains(output[i])); // the records themselves are kept
        }
    }
}

} // namespace
