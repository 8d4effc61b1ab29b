#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QFile>
#include <QtEndian>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Pattern/AudioPattern.h"

namespace {

// The engine library's audio tool will measure every format it decodes; until its facade
// offers that, the length of RIFF/WAVE files is read here from their chunks.
double glanceWaveDuration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return 0.0;
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return 0.0;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(size);
            if (format.size() < 16)
                return 0.0;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
            if (size % 2)
                file.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return 0.0;
            const qint64 available = file.size() - file.pos();
            return static_cast<double>(qMin<qint64>(size, available)) / byteRate;
        } else if (!file.seek(file.pos() + size + (size % 2))) {
            return 0.0;
        }
    }
    return 0.0;
}

} // namespace

RIRAudioGraphModel *RIRAudioGraphModel::instance()
{
    return singletonInstance<RIRAudioGraphModel>();
}

RIRAudioGraphModel::RIRAudioGraphModel(QObject *parent)
    : QObject(parent)
{ }

double RIRAudioGraphModel::glanceDurationForAudioPattern(
    const std::shared_ptr<AudioPattern> &pattern) const
{
    A_ASSERT(pattern);
    if (!pattern)
        return 0.0;
    const double duration = glanceWaveDuration(pattern->path());
    if (duration <= 0.0)
        QOV_LOG_DEBUG << "cannot read the audio length of" << pattern->path();
    return duration;
}

void RIRAudioGraphModel::clear()
{
    // No audio context is created through this model yet, so there is none to release.
}
