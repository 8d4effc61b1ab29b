#pragma once

// The live project with a known arrangement and an arrangement state, view and scene over
// it; what the project held before comes back afterwards.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionGraphicsItem>

#include <memory>
#include <string>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/ProjectStash.h"

namespace arrangement_test {

// Tracks while a test runs:
//   0 sing "s":  s0 [0, 1920)  s1 [3840, 5760)  (clip starts; both 1920 long, one note each)
//   1 audio "a": a0 [960, 2880)
//   2 sing "t":  no pattern
// Every pattern has its item in the scene. 120 bpm, 100 bars.
class ArrangementFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The open-edit flag is global: an edit an earlier test left open would swallow this
        // test's begin notice. Closed before the state exists, so nobody reacts.
        TimelineGlobalState::instance()->endUserTempoEdit();
        m_project.takeOut(120.0, 100 * 1920);
        RIRUndoStack::instance()->clear();
        TimelineGlobalState::instance()->setCaret(0, 0);

        s = singTrack("s");
        s0 = singPattern("s0", 0, 60);
        s1 = singPattern("s1", 3840, 64);
        s->appendPattern(s0);
        s->appendPattern(s1);
        a = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        a->setName("a");
        a0 = audioPattern("a0", 960);
        a->appendPattern(a0);
        t = singTrack("t");
        for (const std::shared_ptr<BaseTrack> &track : {std::shared_ptr<BaseTrack>(s),
                 std::shared_ptr<BaseTrack>(a), std::shared_ptr<BaseTrack>(t)})
            Project::instance()->addTrack(track);

        state = std::make_unique<TrackViewState>();
        view = std::make_unique<TrackView>(state.get());
        view->resize(800, 400);
        scene = view->trackScene();
        addItem(s, s0);
        addItem(s, s1);
        addItem(a, a0);
    }

    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        view.reset();
        state.reset();
        TimelineGlobalState::instance()->endUserTempoEdit();
        m_project.putBack();
        TimelineGlobalState::instance()->setCaret(0, 0);
    }

    static std::shared_ptr<SingTrack> singTrack(const QString &name)
    {
        auto track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        track->setName(name);
        return track;
    }

    // 1920 ticks of content, all visible, with one note of the pitch.
    static std::shared_ptr<SingPattern> singPattern(const QString &name, int pos, int pitch)
    {
        const QList<std::shared_ptr<SingNoteInfo>> notes {
            std::make_shared<SingNoteInfo>(0, 480, pitch, QStringLiteral("la"), Syllable(),
                LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0)};
        return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            name, pos, 1920, 0, 1920, true, notes, ParametersInfo()));
    }

    static std::shared_ptr<AudioPattern> audioPattern(const QString &name, int pos)
    {
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", pos, 1920, 0.0f);
        info->name = name;
        info->clipDur = 1920;
        return std::make_shared<AudioPattern>(info);
    }

    void addItem(
        const std::shared_ptr<PatternTrack> &track, const std::shared_ptr<BasePattern> &pattern)
    {
        scene->addPatternItem(PatternGraphicsObjectFactory::create(
            scene->scaleCalcX(), scene->scaleCalcY(), state.get(), track, pattern));
    }

    // The names of the track's patterns, in order.
    static std::string patternNames(const std::shared_ptr<PatternTrack> &track)
    {
        QStringList names;
        track->foreachPattern(
            [&names](std::shared_ptr<BasePattern> pattern) { names.append(pattern->rawName()); });
        return names.join(' ').toStdString();
    }

    PatternBaseGraphicsObject *item(const std::shared_ptr<BasePattern> &pattern) const
    {
        return scene->getPatternItemFor(pattern);
    }

    // Scene pixels of a tick span at the arrangement's zoom.
    double widthOf(int ticks) const
    {
        return scene->scaleCalcX()->getPaintXForTick(ticks)
            - scene->scaleCalcX()->getPaintXForTick(0);
    }

    // The item painted alone on a transparent image, item (0, 0) at image (2 + dx, 2).
    static QImage render(PatternBaseGraphicsObject *it, double dx = 0.0)
    {
        QImage image(int(it->boundingRect().width()) + 4, 90, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(2.0 + dx, 2.0);
        QStyleOptionGraphicsItem option;
        option.exposedRect = it->boundingRect();
        it->paint(&painter, &option);
        return image;
    }

    // Runs the deletions items and editors have queued.
    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The project as the writer puts it, without the cursor of the next track colour: a
    // track command draws its colour when it is built, and undo does not rewind the cursor.
    // without: further top-level keys to leave out, such as other counters undo leaves.
    static QByteArray record(const QStringList &without = {})
    {
        QJsonObject content = ProjectFileIO::composeProject(
            Project::instance()->getProjectInfo(), "/nowhere/p.qov");
        content.remove("colorIndex");
        for (const QString &key : without)
            content.remove(key);
        return QJsonDocument(content).toJson(QJsonDocument::Compact);
    }

    // "name[begin,end)" of each pattern of the track, in order.
    static std::string spans(const std::shared_ptr<PatternTrack> &track)
    {
        QStringList texts;
        track->foreachPattern([&texts](std::shared_ptr<BasePattern> p) {
            texts.append(QStringLiteral("%1[%2,%3)")
                             .arg(p->rawName())
                             .arg(p->pos() + p->clipPos())
                             .arg(p->pos() + p->clipPos() + p->clipDur()));
        });
        return texts.join(' ').toStdString();
    }

    // The names of the patterns that have an item, with their item's track, sorted.
    std::string itemsText() const
    {
        QStringList texts;
        for (PatternBaseGraphicsObject *item : scene->patternItems())
            texts.append(item->pattern()->rawName() + "@" + item->track()->rawName());
        texts.sort();
        return texts.join(' ').toStdString();
    }

    std::unique_ptr<TrackViewState> state;
    std::unique_ptr<TrackView> view;
    TrackGraphicsScene *scene = nullptr;
    std::shared_ptr<SingTrack> s;
    std::shared_ptr<AudioTrack> a;
    std::shared_ptr<SingTrack> t;
    std::shared_ptr<SingPattern> s0;
    std::shared_ptr<SingPattern> s1;
    std::shared_ptr<AudioPattern> a0;

private:
    ProjectStash m_project;
};

} // namespace arrangement_test
