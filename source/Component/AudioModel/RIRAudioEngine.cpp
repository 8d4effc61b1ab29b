#include "Component/AudioModel/RIRAudioEngine.h"

#include "Base/SingletonDefine/SingletonHelper.h"

RIRAudioEngine *RIRAudioEngine::instance()
{
    return singletonInstance<RIRAudioEngine>();
}

RIRAudioEngine::RIRAudioEngine(QObject *parent)
    : QObject(parent)
{ }

bool RIRAudioEngine::isInputDeviceAvailable() const
{
    return false;
}

bool RIRAudioEngine::play()
{
    if (m_playing)
        return false;
    Q_EMIT isPlayingAboutToChange();
    const bool interrupt = askNeedInterrupt();
    m_playing = true;
    // The hold may already be set (a run asked while stopped): report changes only.
    if (interrupt != m_interrupting) {
        m_interrupting = interrupt;
        Q_EMIT isInterruptingChanged(interrupt);
    }
    Q_EMIT isPlayingChanged(true);
    return true;
}

bool RIRAudioEngine::stop()
{
    if (!m_playing)
        return false;
    Q_EMIT isPlayingAboutToChange();
    m_playing = false;
    if (m_interrupting) {
        m_interrupting = false;
        Q_EMIT isInterruptingChanged(false);
    }
    Q_EMIT isPlayingChanged(false);
    return true;
}

void RIRAudioEngine::setPlaybackPosition(double seconds)
{
    m_playbackPosition = seconds;
    Q_EMIT playbackPositionChanged(seconds);
    if (m_playing)
        infromNeedInterruptChanged();
}

void RIRAudioEngine::registerAskIfNeedInterruptCallback(
    QObject *owner, std::function<bool()> question)
{
    m_interruptOwner = owner;
    m_interruptQuestion = std::move(question);
}

void RIRAudioEngine::infromNeedInterruptChanged()
{
    const bool interrupt = askNeedInterrupt();
    if (interrupt == m_interrupting)
        return;
    if (interrupt) {
        m_interrupting = true;
        Q_EMIT isInterruptingChanged(true);
    } else {
        m_interrupting = false;
        Q_EMIT isInterruptingChanged(false);
    }
}

bool RIRAudioEngine::askNeedInterrupt() const
{
    return m_interruptOwner && m_interruptQuestion && m_interruptQuestion();
}
