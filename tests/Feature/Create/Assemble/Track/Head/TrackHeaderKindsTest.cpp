// The header kinds: the factory, singer drops on empty and sing headers, the sing header's
// avatar and language mark, and the add row.

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Singer/Singer.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAddHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAudioHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackEmptyHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackSingHeader.h"
#include "HeaderFixture.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace header_test {
namespace {

// Text that the log captures are searched for. A drop that asks for the configuration panel leaves
// it in the log, so its presence or absence shows which way the code went.
const char kNoStudioWindow[] = "CreateManager::instance()->getMainStudioWidget()";

// Whether a drag entering the header with the payload is accepted.
template <typename Header>
bool enter(Header *target, const QMimeData *mime)
{
    // The handler is called directly, with no running drag. The event is set to ignored first, so
    // a true result can only come from the handler accepting it.
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    target->dragEnterEvent(&event);
    return event.isAccepted();
}

// Builds a singer payload by hand: a quint32 length, the group bytes, then idBytes bytes of value
// 1. The length is written as given and need not match groupBytes, which is how the malformed
// cases are made. For example ("abc", 3, 8) gives 4 + 3 + 8 = 15 bytes. The appends bypass the
// stream, whose position stays at 4, so nothing may be streamed after them.
QByteArray rawPayload(const QByteArray &groupBytes, quint32 length, int idBytes)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << length;
    data.append(groupBytes);
    data.append(QByteArray(idBytes, '\1'));
    return data;
}

} // namespace

// Works on the fixture's tracks, where s is at index 0, t at 2 and e at 3. Headers come from
// header(), which hands them out as the base type, hence the casts to the kind under test.
class TrackHeaderKindsTest : public HeaderFixture
{
protected:
    // Sing tracks appended until the project holds count of them.
    void fillSingTracks(int count)
    {
        // The project's own count drives the loop, so sing tracks already present are included and
        // a second call only tops up: 20 after 19 adds one. It never removes tracks.
        while (Project::instance()->getSingTrackCount() < count)
            Project::instance()->addTrack(singTrack("filler"));
    }
};

TEST_F(TrackHeaderKindsTest, FactoryPicksTheKindByType)
{
    EXPECT_NE(dynamic_cast<TrackSingHeader *>(header(s)), nullptr);
    EXPECT_NE(dynamic_cast<TrackAudioHeader *>(header(a)), nullptr);
    EXPECT_NE(dynamic_cast<TrackEmptyHeader *>(header(e)), nullptr);
    LogCapture log;
    // A null track yields no header and a log line instead of a crash. The capture starts just
    // before the call, so the line found comes from it.
    EXPECT_EQ(
        TrackHeaderFactory::create(nullptr, state.get(), scaleCalc.get(), host.get()), nullptr);
    EXPECT_TRUE(log.contains("Not implemented yet"));
    EXPECT_EQ(header(s)->size(), QSize(88, scaleCalc->trackHeight()));
}

TEST_F(TrackHeaderKindsTest, KindPicturesAreCompiledIn)
{
    for (const char *name : {"add", "track_audio_icon", "track_empty_icon", "loading"}) {
        SCOPED_TRACE(name);
        // QImage is null both when the resource path is missing and when no reader can decode the
        // SVG, so this covers the two at once.
        const QImage picture(
            QStringLiteral(":/res/Feature/Create/Assemble/TrackView/%1.svg").arg(name));
        EXPECT_FALSE(picture.isNull());
    }
}

TEST_F(TrackHeaderKindsTest, EmptyHeaderTakesSingersBelowTheLimitOnly)
{
    auto *header3 = static_cast<TrackEmptyHeader *>(header(e));
    const auto mime = singerMime(SingerDragPayload::write(official()));
    // The limit counts the sing tracks in the project. With 19 there is room for one more, with 20
    // the same header and payload are refused.
    fillSingTracks(19);
    EXPECT_TRUE(enter(header3, mime.get()));

    fillSingTracks(20);
    EXPECT_FALSE(enter(header3, mime.get()));

    // Plain text carries no singer payload.
    QMimeData foreign;
    foreign.setText("x");
    EXPECT_FALSE(enter(header3, &foreign));
}

TEST_F(TrackHeaderKindsTest, SingerDropTurnsTheEmptyTrackIntoASingTrackInOneStep)
{
    auto *header3 = static_cast<TrackEmptyHeader *>(header(e));
    // The selection starts on another track, so both the move to index 3 and its return on undo
    // can be seen.
    state->setSelectedTrackIDs({0});
    const QByteArray before = record();
    const int steps = undoCount();
    LogCapture log;
    const auto mime = singerMime(SingerDragPayload::write(official()));
    EXPECT_TRUE(drop(header3, mime.get()));

    // The drop replaces the track object, so the new one is fetched by index. The fixture's e
    // still points at the old empty track.
    auto replaced = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(3));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->rawName(), "e") << "the empty track's settings stay";
    EXPECT_EQ(replaced->singer().info().id, kOfficialId);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {3});
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_FALSE(log.contains(kNoStudioWindow)) << "an official singer opens no panel";

    // The single step holds the replacement and the selection change, so one undo must restore
    // both.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {0});
}

TEST_F(TrackHeaderKindsTest, OtherSingersAskForTheConfigurationPanel)
{
    struct Case
    {
        const char *name;
        SingerIndex index;
    };
    // A well-formed index that names no singer still drops the empty singer.
    const Case cases[] = {{"custom", custom()}, {"unknown", SingerIndex(QString(), 999)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds drop on t, so the second one meets the singer left by the first. The step
        // count is therefore read anew in each round.
        auto *header2 = static_cast<TrackSingHeader *>(header(t));
        const int steps = undoCount();
        LogCapture log;
        // The temporary payload lives until the end of this full expression, which covers the
        // whole drop.
        EXPECT_TRUE(drop(header2, singerMime(SingerDragPayload::write(c.index)).get()));
        EXPECT_EQ(undoCount(), steps + 1);
        EXPECT_TRUE(log.contains(kNoStudioWindow));
    }
}

TEST_F(TrackHeaderKindsTest, SingHeaderDropAlwaysGoesThroughAndTellsTheLibrary)
{
    auto *header0 = static_cast<TrackSingHeader *>(header(s));
    // The same 20 sing tracks that make an empty header refuse. A drop here changes the singer of
    // an existing track and adds none, so the limit does not apply.
    fillSingTracks(20);
    const auto mime = singerMime(SingerDragPayload::write(official()));
    EXPECT_TRUE(enter(header0, mime.get()));
    // Entering sets the hover flag and the drop has to clear it again, otherwise the header would
    // stay marked after the drag is over.
    EXPECT_TRUE(header0->isDropHovering());

    QSignalSpy succeeded(state.get(), &TrackViewState::addTrackBySingerSucceed);
    const int steps = undoCount();
    EXPECT_TRUE(drop(header0, mime.get()));
    EXPECT_FALSE(header0->isDropHovering());
    EXPECT_EQ(s->singer().info().id, kOfficialId);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {0});
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded.at(0).at(0).value<SingerIndex>(), official());
    EXPECT_EQ(undoCount(), steps + 1);

    // The same singer again still makes a step.
    EXPECT_TRUE(drop(header0, mime.get()));
    EXPECT_EQ(undoCount(), steps + 2);
}

TEST_F(TrackHeaderKindsTest, UnreadableSingerPayloadsChangeNothing)
{
    // A readable payload is the base of the first damaged cases, so each of them differs from it
    // only in the named way.
    const QByteArray good = SingerDragPayload::write(custom());
    struct Case
    {
        const char *name;
        QByteArray payload;
    };
    // The length field counts bytes of UTF-16 text, so 3 is impossible. 0x7FFFFFF0 is claimed with
    // two bytes present and must be refused by comparing it with the data. 2 * 257 bytes are 257
    // characters, one more than the longest group the round trip test reads.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short id", good.left(good.size() - 3)},
        {"trailing byte", good + QByteArray(1, '\0')},
        {"odd group length", rawPayload("abc", 3, 8)},
        {"group longer than the data", rawPayload("ab", 0x7FFFFFF0u, 8)},
        {"group over the cap", rawPayload(QByteArray(2 * 257, 'a'), 2 * 257, 8)},
    };
    auto *header3 = static_cast<TrackEmptyHeader *>(header(e));
    auto *header0 = static_cast<TrackSingHeader *>(header(s));
    const QByteArray before = record();
    const int steps = undoCount();
    // Both headers serve all the cases, which works because a refused drop leaves their tracks in
    // place.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SingerDragPayload::read(c.payload).has_value());
        const auto mime = singerMime(c.payload);
        EXPECT_FALSE(drop(header3, mime.get()));
        EXPECT_FALSE(drop(header0, mime.get()));
    }
    EXPECT_EQ(undoCount(), steps);
    EXPECT_EQ(record(), before);
}

TEST_F(TrackHeaderKindsTest, SingerPayloadReadsWhatQDataStreamWrites)
{
    // The bytes come from the stream operator of SingerIndex, not from SingerDragPayload::write,
    // so the reader has to follow that format. The list includes a negative id and a group of 256
    // characters, the longest that is still read.
    for (const SingerIndex &index :
        {official(), custom(), SingerIndex("owner-7", -3), SingerIndex(QString(256, 'g'), 1)}) {
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << index;
        // An optional equals a value only when it holds one, so a failed read fails here too.
        EXPECT_EQ(SingerDragPayload::read(data), index);
    }
}

TEST_F(TrackHeaderKindsTest, MissingAvatarRepaintsOnATimerUntilItArrives)
{
    // The official singer's picture has not been downloaded.
    auto waiting = std::make_shared<SingTrack>(
        std::make_shared<SingTrackInfo>("#B17EF3", Singer::getSinger(official())->info()));
    Project::instance()->addTrack(waiting);
    // Without this precondition the header would have nothing to wait for and the test would prove
    // nothing.
    ASSERT_TRUE(waiting->singer().head().isNull());
    auto *header4 = static_cast<TrackSingHeader *>(header(waiting));

    // grab() paints the header although it is not on screen, and it is this paint that finds the
    // picture missing and starts the waiting.
    header4->grab();
    EXPECT_TRUE(header4->isWaitingForAvatar());
    QImage avatar(64, 64, QImage::Format_ARGB32);
    avatar.fill(Qt::red);
    // The picture is set on the shared singer object and the header is not told. Only a later
    // repaint can notice it.
    OfficialSinger::getSinger(kOfficialId)->setHead(avatar);
    // Hidden widgets get no paint events, so the host has to be visible before the repaint can end
    // the waiting.
    host->show();
    EXPECT_TRUE(qovtest::waitUntil([&] { return !header4->isWaitingForAvatar(); }));
}

TEST_F(TrackHeaderKindsTest, LanguageMarkLeadsTheSingIndicators)
{
    auto *header0 = static_cast<TrackSingHeader *>(header(s));
    s->setSolo(true);
    // Not hovered, the soloed track shows two marks. Hovering leaves the language mark alone,
    // though the track is still soloed.
    EXPECT_EQ(header0->getIndicatorsToDraw().size(), 2);
    header0->updateMouseHovering(true);
    const QList<QPixmap> hovering = header0->getIndicatorsToDraw();
    ASSERT_EQ(hovering.size(), 1);
    // QPixmap has no equality operator, so the comparison goes through images.
    EXPECT_EQ(hovering[0].toImage(), header0->getLangIndicatorPixmap().toImage());
}

TEST_F(TrackHeaderKindsTest, OnlyALeftClickOnTheAddRowAddsATrack)
{
    TrackAddHeader add(state.get(), scaleCalc.get());
    EXPECT_EQ(add.size(), QSize(88, scaleCalc->trackHeight()));
    QObject observer;
    QList<QVariant> posted;
    NotificationCenter::instance()->addObserver(&observer,
        "VisionBarShowTrackConfigPanelNotification",
        [&posted](const Notification &n) { posted.append(n.payload); });
    const int count = Project::instance()->trackCount();

    // This event is built here rather than by sendMouse because its accepted flag is read
    // afterwards. A mouse event starts out accepted, so false means that the row ignored it and a
    // parent would receive it.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(40, 40), QPointF(40, 40), Qt::RightButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&add, &right);
    EXPECT_FALSE(right.isAccepted()) << "left to the header column";
    qovtest::sendMouse(
        &add, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(Project::instance()->trackCount(), count);
    EXPECT_TRUE(posted.isEmpty());

    qovtest::sendMouse(
        &add, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Project::instance()->trackCount(), count + 1);
    // Indexes start at 0, so the old track count is the index of the appended track.
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {count});
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], QVariant(0));
    NotificationCenter::instance()->removeObserver(&observer);
}

} // namespace header_test
