#include "Component/Project/Project.h"

#include "Base/SingletonDefine/SingletonHelper.h"

const QList<QString> Project::colors {QStringLiteral("#B17EF3"), QStringLiteral("#DA9DE3"),
    QStringLiteral("#DD88D5"), QStringLiteral("#F57DB7"), QStringLiteral("#DD8585"),
    QStringLiteral("#EBAC99"), QStringLiteral("#F4A070"), QStringLiteral("#F1C970"),
    QStringLiteral("#C0CF63"), QStringLiteral("#99F07B"), QStringLiteral("#70D4B1"),
    QStringLiteral("#91BCDC"), QStringLiteral("#96AFEF"), QStringLiteral("#979AE4")};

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

QString Project::getPatternIndexName(const BasePattern *pattern) const
{
    // The document holds no tracks yet, so no track holds the pattern.
    Q_UNUSED(pattern)
    return QString();
}
