#include "Component/Project/Project.h"

#include <QColor>
#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Track/PatternTrack.h"

const QList<QString> Project::colors {QStringLiteral("#B17EF3"), QStringLiteral("#DA9DE3"),
    QStringLiteral("#DD88D5"), QStringLiteral("#F57DB7"), QStringLiteral("#DD8585"),
    QStringLiteral("#EBAC99"), QStringLiteral("#F4A070"), QStringLiteral("#F1C970"),
    QStringLiteral("#C0CF63"), QStringLiteral("#99F07B"), QStringLiteral("#70D4B1"),
    QStringLiteral("#91BCDC"), QStringLiteral("#96AFEF"), QStringLiteral("#979AE4")};

const QHash<QString, QString> Project::subColors {
    {QStringLiteral("#DD8585"), QStringLiteral("#944949")},
    {QStringLiteral("#EBAC99"), QStringLiteral("#955D4C")},
    {QStringLiteral("#F4A070"), QStringLiteral("#955C3D")},
    {QStringLiteral("#F1C970"), QStringLiteral("#907536")},
    {QStringLiteral("#C0CF63"), QStringLiteral("#8D9A40")},
    {QStringLiteral("#99F07B"), QStringLiteral("#5B8F49")},
    {QStringLiteral("#70D4B1"), QStringLiteral("#4D987D")},
    {QStringLiteral("#91BCDC"), QStringLiteral("#517A98")},
    {QStringLiteral("#96AFEF"), QStringLiteral("#596A96")},
    {QStringLiteral("#979AE4"), QStringLiteral("#63659B")},
    {QStringLiteral("#B17EF3"), QStringLiteral("#6C4998")},
    {QStringLiteral("#DA9DE3"), QStringLiteral("#906697")},
    {QStringLiteral("#DD88D5"), QStringLiteral("#8D5187")},
    {QStringLiteral("#F57DB7"), QStringLiteral("#A44B76")}};

Project *Project::instance()
{
    return singletonInstance<Project>();
}

int Project::colorCount()
{
    return static_cast<int>(colors.size());
}

QString Project::getNewTrackColor(int *index)
{
    int &counter = index ? *index : m_colorIndex;
    const int n = colorCount();
    if (counter >= n)
        counter %= n;
    if (counter < 0)
        counter = ((counter % n) + n) % n;
    const QString color = colors.at(counter);
    ++counter;
    return color;
}

QString Project::getSubColor(const QString &colorName) const
{
    const auto found = subColors.constFind(colorName.toUpper());
    if (found != subColors.constEnd())
        return found.value();
    // A text that is no colour reads as black, like a track colour that never parsed.
    const QColor color = QColor::fromString(colorName);
    if (!color.isValid())
        return QColor(Qt::black).name(QColor::HexRgb);
    const float s = color.hsvSaturationF();
    // Hue -1 (achromatic) stays achromatic.
    return QColor::fromHsvF(color.hsvHueF(), s + (1.0f - s) * 0.1f, color.valueF() * 0.6f)
        .name(QColor::HexRgb);
}

std::shared_ptr<BaseTrack> Project::addTrack(const std::shared_ptr<BaseTrack> &track)
{
    if (!track) {
        QOV_LOG_WARN << "addTrack: no track";
        return nullptr;
    }
    m_tracks.append(track);
    return track;
}

std::shared_ptr<BaseTrack> Project::deleteTrack(const std::shared_ptr<BaseTrack> &track)
{
    const qsizetype index = m_tracks.indexOf(track);
    if (index < 0)
        return nullptr;
    m_tracks.removeAt(index);
    return track;
}

int Project::getTrackIndex(const std::shared_ptr<BaseTrack> &track) const
{
    return int(m_tracks.indexOf(track));
}

QString Project::getPatternIndexName(const BasePattern *pattern) const
{
    if (!pattern)
        return QString();
    for (const auto &track : m_tracks) {
        const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
        if (!patternTrack)
            continue;
        for (int i = 0; i < patternTrack->patternCount(); ++i) {
            if (patternTrack->getPatternAt(i).get() == pattern)
                // One arg() call: a "%1" in the track's name stays text.
                return QCoreApplication::translate("Project", "%1_片段_%2")
                    .arg(patternTrack->name(), QString::number(i));
        }
    }
    return QString();
}
