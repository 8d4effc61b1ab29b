#pragma once

// The arrangement fixture's project and state with an empty track added, the headers made by
// the factory on a host widget, and a few singers. The view is dropped: the headers are
// tested on their own, without a header column.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QMimeData>
#include <QWidget>

#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackHeaderFactory.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/PointerEvents.h"

namespace header_test {

// Tracks: 0 sing "s", 1 audio "a", 2 sing "t", 3 empty "e". Official singer 100, whose seed
// forbids English; custom singer 200.
class HeaderFixture : public arrangement_test::ArrangementFixture
{
protected:
    static constexpr qint64 kOfficialId = 100;
    static constexpr qint64 kCustomId = 200;

    void SetUp() override
    {
        ArrangementFixture::SetUp();
        view.reset();
        scene = nullptr;
        SingerSeed::regist({{"id", 1}, {"name", "one"}, {"is_mix", true}, {"is_show", true}});
        SingerSeed::regist(
            {{"id", 2}, {"name", "two"}, {"is_mix", true}, {"forbidden_lan", QJsonArray {"ENG"}}});
        SingerSeed::registRouter({{"id", 7}, {"router_name", "seven"},
            {"support_lan_list", QJsonArray {"CHN", "ENG", "JPN"}}});
        OfficialSinger::registerSinger({{"code", kOfficialId}, {"name", "Alto"}, {"seed_id", 2},
            {"router_list", QJsonArray {7}}});
        CustomSinger::registerMySinger({{"singer_id", kCustomId}, {"singer_name", "Mine"},
            {"train_seed_id", 1}, {"train_router_id", 7}});

        e = std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>());
        e->setName("e");
        Project::instance()->addTrack(e);
        scaleCalc = std::make_unique<RIRTrackScaleYAxisCalculator>();
        host = std::make_unique<QWidget>();
        host->resize(200, 600);
    }

    void TearDown() override
    {
        host.reset();
        scaleCalc.reset();
        ArrangementFixture::TearDown();
        OfficialSinger::clear();
        CustomSinger::clear();
        SingerSeed::clear();
    }

    TrackBaseHeader *header(const std::shared_ptr<BaseTrack> &track)
    {
        TrackBaseHeader *made
            = TrackHeaderFactory::create(track, state.get(), scaleCalc.get(), host.get());
        made->move(0, 100 * host->children().size());
        return made;
    }

    static SingerIndex official() { return SingerIndex(QString(), kOfficialId); }
    static SingerIndex custom() { return SingerIndex(QStringLiteral("#"), kCustomId); }

    static std::unique_ptr<QMimeData> singerMime(const QByteArray &payload)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(SingerDragPayload::kMimeFormat, payload);
        return mime;
    }

    // A drop at the header's centre, handed to the header's handler as the header column's
    // children get it; whether it was accepted. (QApplication::notify follows a running drag,
    // which a hand-built event lacks.)
    template <typename Header>
    static bool drop(Header *target, const QMimeData *mime)
    {
        QDropEvent event(QPointF(target->rect().center()), Qt::CopyAction | Qt::MoveAction, mime,
            Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        target->dropEvent(&event);
        return event.isAccepted();
    }

    // The undo index: a push after an undo replaces the undone step rather than adding one.
    static int undoCount() { return RIRUndoStack::instance()->index(); }

    std::shared_ptr<EmptyTrack> e;
    std::unique_ptr<RIRTrackScaleYAxisCalculator> scaleCalc;
    std::unique_ptr<QWidget> host;
};

} // namespace header_test
