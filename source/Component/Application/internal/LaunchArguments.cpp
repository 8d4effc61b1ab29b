#include "Component/Application/internal/LaunchArguments.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/Log/QOVLog.h"
#include "Platform/LaunchServices/OpenUrlArguments.h"

namespace {

const QString kHidden = QStringLiteral("<hidden>");

bool mentionsSecret(const QString &text, Qt::CaseSensitivity sensitivity)
{
    return text.contains(QLatin1String("token"), sensitivity)
        || text.contains(QLatin1String("expiration"), sensitivity);
}

} // namespace

LaunchArguments::PluginParam LaunchArguments::detectPluginConnectParam(const QStringList &arguments)
{
    // The whole argument, never a part of it: a path such as "/opt/qov-plugin7/song.qovp"
    // must not read as a port. The program's own path is no argument.
    static const QRegularExpression pluginExpression(
        QRegularExpression::anchoredPattern(QStringLiteral("-plugin[0-9]+")));
    const QStringList params = arguments.mid(1).filter(pluginExpression);
    QOV_LOG_DEBUG << "PLUGIN PARAM COUNT:" << params.size();

    PluginParam result;
    if (params.isEmpty())
        return result;
    for (int i = 0; i < params.size(); ++i)
        QOV_LOG_DEBUG << "PLUGIN PARAM [" << i << "]" << forLog(params.at(i));

    const QString portText = params.first().mid(7);
    QOV_LOG_DEBUG << "PLUGIN PORT:" << forLog(portText);
    bool parsed = false;
    const uint port = portText.toUInt(&parsed, 10);
    if (!parsed || port > 65535)
        return result;
    result.connect = true;
    result.port = static_cast<int>(port);
    return result;
}

bool LaunchArguments::isQuickOpenCandidate(const QString &argument)
{
    return !mentionsSecret(argument, Qt::CaseSensitive) && !OpenUrlArguments::isOpenUrl(argument)
        && argument != QLatin1String("-more");
}

QString LaunchArguments::quickOpenPath(const QString &argument)
{
    if (argument.isEmpty())
        return argument;
    const QFileInfo info(argument);
    if (info.isRelative() && info.isFile())
        return info.absoluteFilePath();
    return argument;
}

QString LaunchArguments::forLog(const QString &argument)
{
    if (OpenUrlArguments::isOpenUrl(argument)) {
        const QUrl url(argument, QUrl::StrictMode);
        return url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char('/') + kHidden;
    }
    if (mentionsSecret(argument, Qt::CaseInsensitive))
        return kHidden;
    if (argument.contains(QLatin1String("://"))) {
        const QUrl url(argument);
        if (url.isValid() && (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()))
            return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                + QLatin1Char('?') + kHidden;
    }
    return argument;
}

QString LaunchArguments::forLog(const QStringList &arguments)
{
    QStringList shown;
    for (const QString &argument : arguments)
        shown << forLog(argument);
    return QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
}
