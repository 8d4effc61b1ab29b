// The arrangement state's Double entry: two varied copies of sing tracks, panned apart.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QAction>
#include <QDateTime>
#include <QPointer>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Component/Project/TrackInfo.h"
#include "Feature/Create/Assemble/Track/DoubleDialog.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

constexpr float kCopyGainDropDb = 6.0f;
constexpr float kLeftPan = -10.0f;
constexpr float kRightPan = 10.0f;

// The tracks of the live project among the given ones, each once, by project index from
// the last to the first: inserting below the later ones first keeps the indexes taken now
// right for the earlier ones, whatever order the caller listed them in.
QList<std::pair<int, std::shared_ptr<SingTrack>>> sourcesLastFirst(
    const QList<std::shared_ptr<SingTrack>> &tracks)
{
    const Project *project = Project::instance();
    QList<std::pair<int, std::shared_ptr<SingTrack>>> sources;
    for (const std::shared_ptr<SingTrack> &track : tracks) {
        const int index = track ? project->getTrackIndex(track) : -1;
        const bool listed = std::any_of(sources.cbegin(), sources.cend(),
            [index](const auto &source) { return source.first == index; });
        if (index >= 0 && !listed)
            sources.append({index, track});
    }
    std::sort(sources.begin(), sources.end(),
        [](const auto &lhs, const auto &rhs) { return lhs.first > rhs.first; });
    return sources;
}

std::shared_ptr<BaseTrack> makeCopy(const std::shared_ptr<TrackInfo> &record, double similarity,
    bool affectPitch, bool affectVoiceMix, qint64 seedMs)
{
    std::shared_ptr<BaseTrack> copy = TrackFactory::create(record);
    if (auto sing = std::dynamic_pointer_cast<SingTrack>(copy))
        sing->randomDouble(similarity, affectPitch, affectVoiceMix, seedMs);
    return copy;
}

void addDoubleTracks(TrackViewState *state, const QList<std::shared_ptr<SingTrack>> &tracks,
    double similarity, bool affectPitch, bool affectVoiceMix)
{
    const auto sources = sourcesLastFirst(tracks);
    if (sources.isEmpty())
        return;
    // One clock reading, one millisecond further for every copy: copies made in the same
    // millisecond would otherwise vary identically and the left and right take would match.
    qint64 seedMs = QDateTime::currentMSecsSinceEpoch();
    auto *parent = new QUndoCommand;
    for (const auto &[index, track] : sources) {
        const std::shared_ptr<TrackInfo> record = track->info();
        const QString name = track->name();
        record->gain -= kCopyGainDropDb;
        record->mute = false;
        record->solo = false;
        record->pan = kLeftPan;
        record->name = QStringLiteral("L_") + name;
        new TrackAddCommand(state,
            makeCopy(record, similarity, affectPitch, affectVoiceMix, seedMs++), index + 1, parent,
            false);
        record->pan = kRightPan;
        record->name = QStringLiteral("R_") + name;
        new TrackAddCommand(state,
            makeCopy(record, similarity, affectPitch, affectVoiceMix, seedMs++), index + 2, parent,
            false);
    }
    RIRUndoStack::instance()->push(parent);
}

} // namespace

QAction *TrackViewState::createDoubleAction(
    const QList<std::shared_ptr<SingTrack>> &tracks, QObject *parent)
{
    auto *action = new QAction(
        tracks.size() == 1 ? tr("为此轨道创建Double") : tr("为这些轨道创建Double"), parent);
    action->setEnabled(
        std::any_of(tracks.cbegin(), tracks.cend(), [](const std::shared_ptr<SingTrack> &track) {
            return track && track->patternCount() > 0;
        }));
    if (!action->isEnabled())
        return action;
    connect(action, &QAction::triggered, this, [self = QPointer<TrackViewState>(this), tracks] {
        if (!self)
            return;
        auto *dialog = new DoubleDialog(tracks, nullptr);
        connect(dialog, &DoubleDialog::confirm, self,
            [self, tracks](double similarity, bool affectPitch, bool affectVoiceMix) {
                addDoubleTracks(self, tracks, similarity, affectPitch, affectVoiceMix);
            });
        dialog->exec();
    });
    return action;
}
