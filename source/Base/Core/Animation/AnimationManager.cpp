#include "Base/Core/Animation/AnimationManager.h"

#include <QCoreApplication>

#include <limits>

#include "Base/Core/Animation/AbstractAnimation.h"

bool AnimationManager::s_alive = false;
AnimationManager AnimationManager::s_animationManager;

AnimationManager::AnimationManager(QObject *parent)
    : QObject(parent)
{
    s_alive = true;
}

AnimationManager::~AnimationManager()
{
    // Animations outliving the clock (static objects) must not touch the table.
    s_alive = false;
    if (m_timer)
        m_timer->deleteLater();
    m_table.clear();
}

AnimationManager *AnimationManager::instance()
{
    return &s_animationManager;
}

void AnimationManager::Start()
{
    AnimationManager &self = s_animationManager;
    if (self.m_timer)
        return;
    // Owned by the application object so that it goes with the event loop it runs on.
    auto *timer = new QTimer(QCoreApplication::instance());
    self.m_timer = timer;
    self.m_clock.start();
    self.m_lastTickTime = Time();
    timer->setInterval(8);
    connect(timer, &QTimer::timeout, &self, [] { Tick(); });
    self.wakeOrSleep();
}

bool AnimationManager::IsTicking()
{
    const AnimationManager &self = s_animationManager;
    return self.m_timer && self.m_timer->isActive();
}

void AnimationManager::wakeOrSleep()
{
    if (!m_timer)
        return;
    if (m_table.empty()) {
        m_timer->stop();
    } else if (!m_timer->isActive()) {
        // The rate is measured between ticks: a pause is no frame.
        m_lastTickTime = Time();
        m_timer->start();
    }
}

double AnimationManager::Time()
{
    const AnimationManager &self = s_animationManager;
    if (self.m_timeSource)
        return self.m_timeSource();
    // Double precision: single precision would lose the 8 ms steps after a few hours.
    return self.m_clock.isValid() ? static_cast<double>(self.m_clock.nsecsElapsed()) / 1e9 : 0.0;
}

double AnimationManager::FPS()
{
    return s_animationManager.m_fps;
}

qint64 AnimationManager::FrameIndex()
{
    return s_animationManager.m_frameIndex;
}

int AnimationManager::_generateId()
{
    AnimationManager &self = s_animationManager;
    int id = self.m_lastId;
    do {
        id = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    } while (self.m_table.count(id) != 0);
    self.m_lastId = id;
    return id;
}

void AnimationManager::StartAnimation(AbstractAnimation *animation)
{
    if (!animation || !s_alive)
        return;
    auto &table = s_animationManager.m_table;
    const auto found = table.find(animation->m_id);
    if (found != table.end() && found->second == animation)
        return;
    animation->m_id = _generateId();
    table.emplace(animation->m_id, animation);
    s_animationManager.wakeOrSleep();
}

void AnimationManager::StopAnimation(AbstractAnimation *animation)
{
    if (!animation || !s_alive)
        return;
    auto &table = s_animationManager.m_table;
    const auto found = table.find(animation->m_id);
    if (found == table.end() || found->second != animation)
        return;
    table.erase(found);
    s_animationManager.wakeOrSleep();
    emit animation->onEnd();
}

void AnimationManager::Tick()
{
    AnimationManager &self = s_animationManager;
    auto &table = self.m_table;
    // Handlers may start, stop or delete animations (their own included) while the table is
    // walked, so each step looks its entry up again. Animations registered during the walk
    // wait for the next tick, which also keeps a handler that restarts its animation from
    // looping within one tick.
    const int lastIdAtStart = table.empty() ? 0 : table.rbegin()->first;
    auto it = table.begin();
    while (it != table.end() && it->first <= lastIdAtStart) {
        const int id = it->first;
        AbstractAnimation *animation = it->second;
        animation->tick();
        const auto found = table.find(id);
        if (found != table.end() && found->second == animation && !animation->isRunning()) {
            // Dropped before onEnd, so that a handler may register the animation anew.
            table.erase(found);
            emit animation->onEnd();
        }
        it = table.upper_bound(id);
    }

    const double now = Time();
    if (now > self.m_lastTickTime)
        self.m_fps = 1.0 / (now - self.m_lastTickTime);
    self.m_lastTickTime = now;
    ++self.m_frameIndex;
    emit self.update();
    self.wakeOrSleep();
}

void AnimationManager::setTimeSource(std::function<double()> source)
{
    s_animationManager.m_timeSource = std::move(source);
}
