#pragma once

// The voice-mix editor of the track configuration panel with sing track 0 ("s") shown, over
// seeds and routers registered by hand, a voice-mix library of user 7 and a fresh home:
// requests go through the studio's undo stack and come back through the panel as for a user.
// GUI thread only.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigFixture.h"
#include "support/TempHome.h"

namespace recipe_test {

// Router 5 offers seeds 1 to 6 and sings Chinese and Japanese; router 9 offers seed 7, and
// seed 8, which may not be mixed.
constexpr long long kRouter = 5;
constexpr long long kOtherRouter = 9;
constexpr long long kUnmixableSeed = 8;

class RecipeEditorFixture : public trackconfig_test::TrackConfigFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        SingerSeed::clear();
        for (long long code = 1; code <= 8; ++code)
            SingerSeed::regist(QJsonObject {{"id", code},
                {"name", QStringLiteral("Seed %1").arg(code)}, {"style", QJsonArray {"soft"}},
                {"is_show", true}, {"is_mix", code != kUnmixableSeed}});
        SingerSeed::registRouter(QJsonObject {{"id", kRouter}, {"router_name", "R5"},
            {"router", "r5"}, {"is_show", true}, {"seed_list", QJsonArray {1, 2, 3, 4, 5, 6}},
            {"support_lan_list", QJsonArray {"CHN", "JPN"}}});
        SingerSeed::registRouter(QJsonObject {{"id", kOtherRouter}, {"router_name", "R9"},
            {"router", "r9"}, {"is_show", true}, {"seed_list", QJsonArray {7, 8}}});
        MixSingerLibrary::setLibrary(MixSingerLibrary(QStringLiteral("7")));

        TrackConfigFixture::SetUp();
        select({0});
        editor = part<RecipeWidget>("recipeWidget");
        ASSERT_NE(editor, nullptr);
        area = editor->seedsContent();
    }

    void TearDown() override
    {
        TrackConfigFixture::TearDown();
        MixSingerLibrary::reset();
        SingerSeed::clear();
    }

    static SingerCompositionInfo seed(
        long long code, double timbre = 0.5, double style = 0.5, bool lock = false)
    {
        return SingerCompositionInfo(code, timbre, style, lock);
    }

    static SingerMixInfo recipe(const QList<SingerCompositionInfo> &seeds,
        SingerState state = SingerState::Unsaved, long long router = kRouter)
    {
        SingerMixInfo info;
        info.router = router;
        info.state = state;
        info.composition = seeds;
        return info;
    }

    // Gives track s the mix and lets the panel load it, as a singer change does.
    void setMix(const SingerMixInfo &info)
    {
        s->setSinger(SingerMix(info));
        emit state->trackSingerChanged(s, false);
    }

    // The mix of track s in one line: router, state, id, name, avatar, then every seed as
    // code:timbre/style with L when linked.
    QString mixText() const
    {
        const SingerMixInfo info = s->singer().info();
        QStringList seeds;
        for (const SingerCompositionInfo &c : info.composition)
            seeds.append(QStringLiteral("%1:%2/%3%4")
                             .arg(c.code)
                             .arg(c.timbre)
                             .arg(c.style)
                             .arg(c.lock ? "L" : ""));
        return QStringLiteral("r%1 %2 id%3 '%4' h%5 [%6]")
            .arg(info.router)
            .arg(getSingerStateStr(info.state))
            .arg(info.id)
            .arg(info.name)
            .arg(info.head)
            .arg(seeds.join(' '));
    }

    // A saved mix of the library, returned with the id the library gave it.
    static SingerMixInfo saveToLibrary(SingerMixInfo info, const QStringList &labels = {})
    {
        info.id = -1;
        info.state = SingerState::Saved;
        const std::shared_ptr<MixSinger> saved
            = MixSingerLibrary::library()->saveSinger(LanguageNS::Language::CHN, labels, info);
        return saved ? saved->info() : SingerMixInfo();
    }

    TempHome m_home;
    RecipeWidget *editor = nullptr;
    RecipeSeedsContentWidget *area = nullptr;
};

} // namespace recipe_test
