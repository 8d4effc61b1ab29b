#include "Feature/Feedback/FeedbackManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

FeedbackManager *FeedbackManager::instance()
{
    return singletonInstance<FeedbackManager>();
}

FeedbackManager::FeedbackManager(QObject *parent)
    : QObject(parent)
{ }

FeedbackManager::~FeedbackManager() = default;

void FeedbackManager::showFeedbackDialog()
{
    QOV_LOG_INFO << "feedback asked; no feedback dialog in this build";
}
