/*
 * Sets up a live transport model for each test and puts the shared singletons back afterwards.
 * SetUp saves each project and settings value before changing it, then builds the model on a
 * container that already has a layout and keeps the bar the model made. Tests act as the user by
 * emitting the bar's signals, act as the engine by emitting the engine's signals, and read results
 * back from the bar's child widgets. TearDown quiets the engine while the model still listens,
 * destroys the model and then its container, and only then restores the saved values.
 */
#pragma once

// The transport model on a container of its own, over the arrangement fixture's project
// (sing "s", audio "a", sing "t"; 120 bpm) and the fake engine; the arrangement state is the
// live one. Settings, beats per bar, the loop and the take folder come back afterwards.
// GUI thread only.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/ProjectTestLanguages.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/Topbar/Container/RIRTopbarContainer.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRFlipPageControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRPlayControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRRecordControl.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/FakeEngine.h"

namespace transport_test {

class TransportModelFixture : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: it provides the project that the following lines read and edit.
        ArrangementFixture::SetUp();
        installTestLanguagePlans();
        Project *project = Project::instance();
        m_savedBeats = project->beatsPerBar();
        m_savedLoop = project->loop();
        project->setBeatsPerBar(4);
        m_savedCountIn = SettingsPlugin::instance()->audio()->preBeatsLength();
        // Without a count-in, a record request starts the take at once; tests that want one set
        // the length themselves.
        SettingsPlugin::instance()->audio()->setPreBeatsLength(0);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_projectDir.isValid());
        m_savedFilePath = RIRProjectIO::instance()->projectPath();
        RIRProjectIO::instance()->setProjectPathForTesting(m_projectDir.filePath("p.qovp"));
        // Notes left registered by an earlier test could make the phoneme check refuse playback
        // here.
        RIRNoteLRCEditManager::instance()->clearMaybleIllegalSyllableCheckNotes();
        // One test removes the audio context, so it is put back for each new one.
        FakeEngine::setContextExists(true);

        container = std::make_unique<QWidget>();
        // The model needs a layout to place its bar in; without one it creates no bar and
        // controlWid() is null. The container owns the layout.
        new QHBoxLayout(container.get());
        model = std::make_unique<RIRTopbarModel>(container.get());
        ASSERT_NE(model->controlWid(), nullptr);
        bar = model->controlWid();
        // Alone, the model meets the arrangement once the studio is announced.
        if (!CreateManager::instance()->getMainStudioWidget())
            Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
    }

    void TearDown() override
    {
        RIRAudioEngine *engine = RIRAudioEngine::instance();
        engine->cancelPlayingPreBeats();
        if (engine->isRecording()) {
            // The fake engine does not report the end of a take by itself, so the signal is sent
            // by hand, while the model is still alive to handle it.
            engine->stopRecording();
            Q_EMIT engine->recordStopped();
        }
        engine->setPlayingForTests(false);
        FakeEngine::setPluginMode(false);
        // The model goes before the container that its bar sits in.
        model.reset();
        container.reset();
        flushDeletes();
        RIRNoteLRCEditManager::instance()->clearMaybleIllegalSyllableCheckNotes();
        RIRProjectIO::instance()->setProjectPathForTesting(m_savedFilePath);
        SettingsPlugin::instance()->audio()->setPreBeatsLength(m_savedCountIn);
        Project *project = Project::instance();
        project->setBeatsPerBar(m_savedBeats);
        project->setLoop(m_savedLoop);
        ArrangementFixture::TearDown();
    }

    template <typename T>
    T *child(const char *name) const
    {
        // Looks up by type and object name. A miss is recorded with the name, and the caller gets
        // null.
        T *found = bar->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    bool recordChecked() const { return child<RIRRecordControl>("recordCtrl")->isChecked(); }
    bool countInLook() const { return child<RIRPlayControl>("playCtrl")->isPreplay(); }
    // "H:MM:SS :mmm" as the bar shows it.
    QString timeShown() const
    {
        // Joins the two labels, as in "0:00:01" and ":846" to "0:00:01 :846".
        return child<QLabel>("timeLabel")->text() + ' ' + child<QLabel>("msLabel")->text();
    }

    // The bar's record button as the user presses it.
    void pressRecord()
    {
        // The button flips before the signal, as it does on a real click, so the request carries
        // the new state. The model may uncheck it again while handling the signal.
        bar->setRecordingBtnChecked(!recordChecked());
        Q_EMIT bar->requestRecording(recordChecked());
    }

    void armA(int channel = 1)
    {
        // Channel 0 means no input, which is how a test arms the track without a usable one.
        a->setChannel(channel);
        state->setTrackRecordingState(a, true);
    }

    // The engine publishing a playback position.
    static void publish(double seconds)
    {
        // Only the signal is sent; the engine neither seeks nor starts to play.
        Q_EMIT RIRAudioEngine::instance()->playbackPositionChanged(seconds);
    }

    // Declared before the model, so that even implicit destruction, which runs in reverse order,
    // removes the model first.
    std::unique_ptr<QWidget> container;
    std::unique_ptr<RIRTopbarModel> model;
    // Not owned; valid only while the model and the container live.
    RIRTopbarContainer *bar = nullptr;

private:
    // Deletes its directory when the fixture is destroyed, after TearDown has pointed the project
    // path back.
    QTemporaryDir m_projectDir;
    QString m_savedFilePath;
    int m_savedBeats = 0;
    bool m_savedLoop = false;
    int m_savedCountIn = 0;
};

} // namespace transport_test
