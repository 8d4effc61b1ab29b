#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "Component/Service/Synthesis/ITokenProvider.h"

template <typename... R>
class Task;

class IPermission
{
public:
    virtual bool isValid() const = 0;

protected:
    ~IPermission() = default;
};

// The AI-service token, kept in memory only. expire: milliseconds since the epoch (UTC)
// from which the token is no longer used (already 5 minutes before the server's expiry).
class AIPermission : public IPermission
{
public:
    QString token;
    qint64 expire = 0;

    // A token and an expiry still ahead of UtcClock's now (strictly).
    bool isValid() const override;
};

template <typename P>
class IPermissionProvider
{
public:
    virtual const P &permission() const = 0;
    // A new task that fetches a new permission; it deletes itself after finishing.
    virtual Task<QString> *createUpdatePermissionTask() = 0;

protected:
    ~IPermissionProvider() = default;
};

class SVSUpdatePermissionTask;

// What a synthesis task reads the token through. GUI thread.
class IAIPermissionProvider : public IPermissionProvider<AIPermission>, public ITokenProvider
{
public:
    const AIPermission &permission() const override { return aiPermission(); }
    Task<QString> *createUpdatePermissionTask() override;
    QByteArray token() const override { return permission().token.toUtf8(); }

    virtual const AIPermission &aiPermission() const = 0;
    virtual SVSUpdatePermissionTask *createUpdateAIPermissionTask() = 0;

protected:
    ~IAIPermissionProvider() override = default;
};

// Where a fetched token is stored. GUI thread.
class IAIPermissionHolder
{
public:
    virtual void updateAIPermission(const AIPermission &permission) = 0;

protected:
    ~IAIPermissionHolder() = default;
};
