#pragma once

// The audio editor fixture with its tempo detection queue emptied and running, patterns of
// given clip lengths in seconds, and mouse events straight to a widget. With withModel an
// audio graph model of its own on the fake engine follows the arrangement state, as the
// studio wires it. GUI thread only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioEditorFixture.h"
#include "Feature/Create/CreateManager.h"

namespace leftbar_test {

// 120 bpm.
constexpr int kTicksPerSecond = 960;

class LeftbarFixture : public audioeditor_test::AudioEditorFixture
{
protected:
    explicit LeftbarFixture(bool withModel = false)
        : m_withModel(withModel)
    { }

    void SetUp() override
    {
        resetTempoQueue();
        if (m_withModel) {
            // The singleton model takes its turn while no arrangement state lives, so only
            // the model of the test mirrors the test's arrangement.
            RIRAudioGraphModel::instance();
            if (!CreateManager::instance()->getMainStudioWidget())
                Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
            model = std::make_unique<RIRAudioGraphModel>();
        }
        AudioEditorFixture::SetUp();
    }

    void TearDown() override
    {
        resetTempoQueue();
        RIRUndoStack::instance()->clear();
        AudioEditorFixture::TearDown();
        model.reset();
    }

    static void resetTempoQueue()
    {
        if (auto *scheduler = AiPluginTaskTempoDetectScheduler::instance()) {
            scheduler->cancelAllAttempts();
            scheduler->setPaused(false);
        }
    }

    // An audio track added to the project, after the fixture's tracks.
    static std::shared_ptr<AudioTrack> audioTrack(const QString &color = QStringLiteral("#B17EF3"))
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(color));
        Project::instance()->addTrack(track);
        return track;
    }

    // A pattern at pos on the track whose whole content of the given seconds is visible.
    static std::shared_ptr<AudioPattern> audioPattern(const std::shared_ptr<AudioTrack> &track,
        double seconds, float gain = 0.0f, int pos = 0,
        const QString &path = QStringLiteral("/none.wav"))
    {
        const int dur = int(std::lround(seconds * kTicksPerSecond));
        auto info = std::make_shared<AudioPatternInfo>(path, pos, dur, gain);
        info->clipDur = dur;
        auto pattern = std::make_shared<AudioPattern>(info);
        track->appendPattern(pattern);
        return pattern;
    }

    // The editor's selection set directly, as the arrangement's selection would set it.
    void select(
        const QList<std::pair<std::shared_ptr<AudioTrack>, std::shared_ptr<AudioPattern>>> &pairs)
    {
        QSet<AudioTrackPatternPair> set;
        for (const auto &[track, pattern] : pairs)
            set.insert(AudioTrackPatternPair(track, pattern));
        audioState->setSelectedPatterns(set);
    }

    // A mouse event delivered straight to the widget, at a local point.
    static void send(QWidget *widget, QEvent::Type type, QPointF local)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
            ? Qt::MouseButtons(Qt::NoButton)
            : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<RIRAudioGraphModel> model;

private:
    bool m_withModel;
};

} // namespace leftbar_test
