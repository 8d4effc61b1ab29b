#pragma once

#include <QStringList>

#include "../Routing/RoutingFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/CreateManager.h"
#include "support/StandinSignIn.h"

// A shown piano roll whose pattern holds 480-tick notes end to end with the lyrics
// noteLyrics() gives (Chinese unless the entry names another language). The lyric manager starts
// with both options off and no open box, and is left that way. The lyric box opens over the
// studio window, so one exists (hidden unless a test shows it).
class LyricFixture : public RoutingFixture
{
protected:
    struct NoteLyric
    {
        QString lyric;
        LanguageNS::Language language = LanguageNS::Language::CHN;
    };

    // 啦 - 哩 吗 - 你 -
    virtual QList<NoteLyric> noteLyrics() const
    {
        return {{QStringLiteral("啦")}, {QStringLiteral("-")}, {QStringLiteral("哩")},
            {QStringLiteral("吗")}, {QStringLiteral("-")}, {QStringLiteral("你")},
            {QStringLiteral("-")}};
    }

    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        QList<SVSTestSupport::NoteSpec> specs;
        const QList<NoteLyric> lyrics = noteLyrics();
        for (qsizetype i = 0; i < lyrics.size(); ++i) {
            SVSTestSupport::NoteSpec spec = SVSTestSupport::span(int(i) * 480, 480);
            spec.lyric = lyrics.at(i).lyric;
            spec.language = lyrics.at(i).language;
            specs.append(spec);
        }
        return specs;
    }

    void SetUp() override
    {
        // In every test's home: a project load may run the studio's first prepare, whose
        // guide offer would take the focus from the piano roll under test.
        qovtest::setGuides(qovtest::Guides::Confirmed);
        ensureStudio();
        resetManager();
        RoutingFixture::SetUp();
    }

    void TearDown() override
    {
        RoutingFixture::TearDown();
        resetManager();
    }

    static void ensureStudio()
    {
        CreateManager *create = CreateManager::instance();
        if (create->getMainStudioWidget())
            return;
        create->constructMainStudioWidget();
        create->hideCreate();
    }
    static RIRNoteLRCEditManager *manager() { return RIRNoteLRCEditManager::instance(); }
    static void resetManager()
    {
        manager()->dropOpenLyricEdits();
        manager()->setShouldSkipTenuto(false);
        manager()->setShouldContinueFill(false);
    }

    QStringList lyrics()
    {
        QStringList result;
        for (int i = 0; i < pattern()->noteCount(); ++i)
            result.append(pattern()->getNoteAt(i)->lyric());
        return result;
    }
    int undoCount() { return undo()->count(); }

    // The scene's lyric-editing note as an index into the pattern, -1 for none.
    int editingIndex()
    {
        const SingNoteGraphicsObject *editing = m_scene->lyricEditingNote();
        for (int i = 0; i < pattern()->noteCount(); ++i) {
            if (editing && item(i) == editing)
                return i;
        }
        return -1;
    }
};

// A lyric fixture, Base or one derived from it, run once per Case; the notes' lyrics and
// languages come from the case's notes list.
template <typename Base, typename Case>
class LyricCaseFixture : public Base, public ::testing::WithParamInterface<Case>
{
protected:
    using NoteLyric = typename Base::NoteLyric;

    QList<NoteLyric> noteLyrics() const override
    {
        QList<NoteLyric> specs;
        for (const auto &[lyric, language] : this->GetParam().notes)
            specs.append({lyric, language});
        return specs;
    }
};
