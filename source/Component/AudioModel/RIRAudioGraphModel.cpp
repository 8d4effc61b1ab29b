#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QFile>
#include <QPromise>
#include <QtEndian>

#include <optional>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"

namespace {

// The engine library's audio tool will measure every format it decodes; until its facade
// offers that, the length of RIFF/WAVE files is read here from their chunks. No value when
// the file is no WAV this reader understands.
std::optional<double> glanceWaveDuration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return std::nullopt;
    constexpr qint64 kFormatBytes = 16; // the common part of every "fmt " chunk
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 left = file.size() - file.pos();
        if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return std::nullopt;
            // Recorders that stop early leave the planned size: the bytes present count.
            return static_cast<double>(qMin(size, left)) / byteRate;
        }
        // The size is stored data: nothing is read or skipped by it unchecked.
        if (size > left)
            return std::nullopt;
        const qint64 next = file.pos() + size + (size % 2);
        if (chunk.startsWith("fmt ")) {
            if (size < kFormatBytes)
                return std::nullopt;
            const QByteArray format = file.read(kFormatBytes);
            if (format.size() < kFormatBytes)
                return std::nullopt;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
        }
        if (!file.seek(next))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

RIRAudioGraphModel *RIRAudioGraphModel::instance()
{
    return singletonInstance<RIRAudioGraphModel>();
}

RIRAudioGraphModel::RIRAudioGraphModel(QObject *parent)
    : QObject(parent)
{ }

std::optional<double> RIRAudioGraphModel::glanceDurationForAudioPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return std::nullopt;
    const std::optional<double> duration = glanceWaveDuration(pattern->path());
    if (!duration || !(*duration > 0.0)) {
        QOV_LOG_DEBUG << "cannot read the audio length of" << pattern->path();
        return std::nullopt;
    }
    return duration;
}

void RIRAudioGraphModel::clear()
{
    // No audio context is created through this model yet, so there is none to release.
}

bool RIRAudioGraphModel::isTrackActuallyMuted(const std::shared_ptr<BaseTrack> &track) const
{
    if (!track)
        return true;
    if (track->mute())
        return true;
    if (track->solo())
        return false;
    // Any solo elsewhere silences every track that is not soloed itself.
    const auto soloed = Project::instance()->findTrackIf(
        [&track](std::shared_ptr<BaseTrack> other) { return other != track && other->solo(); });
    return soloed != nullptr;
}

QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> RIRAudioGraphModel::setSingSegment(
    const std::shared_ptr<SingPattern> &pattern, const QString &path, double startSec,
    std::optional<double> endSec)
{
    if (m_singSegmentBackend.setSegment)
        return m_singSegmentBackend.setSegment(pattern, path, startSec, endSec);
    // The graph has no pattern nodes yet. The future still finishes so that the caller's
    // continuation runs and sees that no segment was made.
    QOV_LOG_WARN << "setSingSegment called on pattern who has no pattern node, ignore";
    QPromise<RIRAudioGraphModelUtils::SegmentIdentifier> promise;
    QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> future = promise.future();
    promise.start();
    promise.addResult(RIRAudioGraphModelUtils::SegmentIdentifier());
    promise.finish();
    return future;
}

bool RIRAudioGraphModel::removeSegment(const RIRAudioGraphModelUtils::SegmentIdentifier &identifier)
{
    if (m_singSegmentBackend.removeSegment)
        return m_singSegmentBackend.removeSegment(identifier);
    return false;
}

void RIRAudioGraphModel::registerSegmentAutomation(
    const RIRAudioGraphModelUtils::SegmentIdentifier &identifier,
    const RIRAudioGraphModelUtils::SegmentAutomationPointMap &points)
{
    A_ASSERT(!identifier.isNull());
    if (identifier.isNull())
        return;
    if (m_singSegmentBackend.registerAutomation)
        m_singSegmentBackend.registerAutomation(identifier, points);
}

RIRAudioGraphModel::SingSegmentBackend RIRAudioGraphModel::setSingSegmentBackend(
    SingSegmentBackend backend)
{
    return std::exchange(m_singSegmentBackend, std::move(backend));
}
