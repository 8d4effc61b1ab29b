// The note item's context menu: its entries, the lyric shifts offered only for a selection
// that skips no note, and the two shifts, each one undo step.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "../../Routing/RoutingFixture.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Syllable.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

const QString kForward = QStringLiteral("由此前置歌词");
const QString kBack = QStringLiteral("由此后移歌词");

// Scene ticks, Chinese: la [0,480) with a head consonant, ma [480,960) with its own
// syllable, ni [960,1440), mi [1440,1920), a gap, na [2400,2880), "-" [2880,3360).
class NoteContextMenuTest : public RoutingFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        const struct
        {
            int pos;
            const char *lyric;
        } layout[] = {{0, "la"}, {480, "ma"}, {960, "ni"}, {1440, "mi"}, {2400, "na"},
            {2880, "-"}};
        QList<SVSTestSupport::NoteSpec> specs;
        for (const auto &n : layout) {
            SVSTestSupport::NoteSpec spec = SVSTestSupport::span(n.pos, 480);
            spec.lyric = QString::fromUtf8(n.lyric);
            spec.language = LanguageNS::Language::CHN;
            specs.append(spec);
        }
        specs[0].headConsonants = {30};
        return specs;
    }

    void SetUp() override
    {
        RoutingFixture::SetUp();
        pattern()->getNoteAt(1)->setSyllable(
            Syllable::fromString(LanguageNS::Language::CHN, QStringLiteral("m a")));
        RIRUndoStack::instance()->clear();
    }

    void select(const QList<int> &indexes)
    {
        m_scene->clearSelection();
        for (int index : indexes)
            item(index)->setSelected(true);
    }

    QMenu *openMenu(int index)
    {
        closePopup();
        item(index)->showContextMenu(m_view->viewport()->mapToGlobal(QPoint(100, 100)));
        return popup();
    }

    // Each note: lyric, own syllable, head consonant count; "[pos+dur]" where the extent
    // differs from the 480-tick start layout.
    std::string record()
    {
        std::string text;
        for (int i = 0; i < pattern()->noteCount(); ++i) {
            const std::shared_ptr<SingNote> note = pattern()->getNoteAt(i);
            text += note->lyric().toStdString();
            if (!note->syllable().vowel().isEmpty())
                text += "(" + note->syllable().toString().toStdString() + ")";
            if (!note->headConsonants().isEmpty())
                text += "h" + std::to_string(note->headConsonants().size());
            if (note->dur() != 480)
                text += "[" + std::to_string(note->pos()) + "+" + std::to_string(note->dur()) + "]";
            text += " ";
        }
        return text;
    }
};

TEST_F(NoteContextMenuTest, EntriesInOrder)
{
    select({1});
    QMenu *menu = openMenu(1);
    ASSERT_NE(menu, nullptr);
    // The system entries carry the system menu's captions.
    const auto caption = [](SystemMenuAction::ActionType type) {
        return SystemMenuCenter::caption(type);
    };
    const QStringList expected = {caption(SystemMenuAction::Copy),
        caption(SystemMenuAction::Paste), caption(SystemMenuAction::Clone),
        caption(SystemMenuAction::Cut), caption(SystemMenuAction::Delete), QStringLiteral("-"),
        caption(SystemMenuAction::SelectAll), QStringLiteral("-"),
        caption(SystemMenuAction::EditWord), kForward, kBack, QStringLiteral("-"),
        caption(SystemMenuAction::ApplyLoopRange), QStringLiteral("[sub]")};
    EXPECT_EQ(expected.first(), QStringLiteral("复制"));
    EXPECT_EQ(entries(menu), expected);
}

// The shifts are offered unless a note lies wholly between two neighbouring selected ones.
TEST_F(NoteContextMenuTest, LyricShiftsOfferedByGap)
{
    const struct
    {
        QList<int> selection;
        bool offered;
    } cases[] = {
        {{2}, true},
        {{0, 1, 2}, true},
        {{0, 2}, false}, // ma lies between
        {{3, 4}, true}, // the gap between holds no note
        {{1, 4}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selection));
        select(c.selection);
        QMenu *menu = openMenu(c.selection.first());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entry(menu, kForward) != nullptr, c.offered);
        EXPECT_EQ(entry(menu, kBack) != nullptr, c.offered);
        closePopup();
    }
}

// Each shift through the menu entry: the pattern after it, one undo step that restores the
// start exactly, and a redo that gives the shifted pattern again.
TEST_F(NoteContextMenuTest, LyricShiftsAreOneUndoStep)
{
    const LanguageUtils *utils = LanguageUtils::instance();
    ASSERT_NE(utils, nullptr);
    const std::string d = utils->getDefaultGrapheme(LanguageNS::Language::CHN).toStdString();
    const std::string start = record();
    ASSERT_EQ(start, "lah1 ma(m a) ni mi na - ");
    const struct
    {
        const char *name;
        QList<int> selection;
        bool forward;
        std::string after;
    } cases[] = {
        {"ThreeForward", {0, 1, 2}, true, "ma(m a) ni " + d + " mi na - "},
        {"ThreeBack", {0, 1, 2}, false, d + " la ma(m a) mi na - "},
        // One note: the run reaches the pattern's end. The "-" that lands after the gap
        // stretches the note before it up to it.
        {"OneForward", {2}, true, "lah1 ma(m a) mi na[1440+960] - " + d + " "},
        {"OneBack", {2}, false, "lah1 ma(m a) " + d + " ni mi na "},
        {"LastForward", {5}, true, "lah1 ma(m a) ni mi na " + d + " "},
        // Across an empty gap the run ends at the last selected note.
        {"GapForward", {3, 4}, true, "lah1 ma(m a) ni na " + d + " - "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RIRUndoStack *undo = RIRUndoStack::instance();
        undo->clear();
        select(c.selection);
        QMenu *menu = openMenu(c.selection.first());
        ASSERT_NE(menu, nullptr);
        QAction *action = entry(menu, c.forward ? kForward : kBack);
        ASSERT_NE(action, nullptr);
        action->trigger();
        closePopup();
        EXPECT_EQ(record(), c.after);
        EXPECT_EQ(undo->count(), 1);
        EXPECT_FALSE(m_scene->havePreview());
        undo->undo();
        EXPECT_EQ(record(), start);
        undo->redo();
        EXPECT_EQ(record(), c.after);
        undo->undo();
        ASSERT_EQ(record(), start);
    }
}

// A "-" shifted onto the pattern's first note becomes the default lyric there.
TEST_F(NoteContextMenuTest, ContinuationOntoTheFirstNoteTakesTheDefault)
{
    const std::string d = LanguageUtils::instance()
                              ->getDefaultGrapheme(LanguageNS::Language::CHN)
                              .toStdString();
    pattern()->getNoteAt(1)->setLyric(QStringLiteral("-"));
    pattern()->getNoteAt(1)->setSyllable(Syllable());
    select({0, 1, 2});
    QMenu *menu = openMenu(0);
    ASSERT_NE(menu, nullptr);
    QAction *action = entry(menu, kForward);
    ASSERT_NE(action, nullptr);
    action->trigger();
    closePopup();
    EXPECT_EQ(record(), d + " ni " + d + " mi na - ");
}

} // namespace
