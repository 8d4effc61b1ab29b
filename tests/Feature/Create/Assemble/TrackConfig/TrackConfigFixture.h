#pragma once

// The arrangement fixture with an empty track appended (index 3) and the track configuration
// model on a shown container, attached to the fixture's arrangement state. GUI thread only.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/FakeEngine.h"

namespace trackconfig_test {

class TrackConfigFixture : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        withInputDevice(0);
        e = TrackFactory::createEmptyTrack();
        e->setName("e");
        Project::instance()->addTrack(e);

        container = std::make_unique<QWidget>();
        new QVBoxLayout(container.get());
        container->resize(416, 700);
        model = new RIRTrackConfigModel(container.get());
        model->attachToArrangement(state.get());
        panel = model->panel();
        container->show();
        // The project's tracks, announced as a load announces them.
        view->loadProject();
    }

    void TearDown() override
    {
        container.reset();
        withInputDevice(0);
        ArrangementFixture::TearDown();
    }

    // A current input device with that many input channels; none for 0.
    static void withInputDevice(int channels)
    {
        FakeEngine::configure([channels](FakeEngine::Script &s) {
            s.inputDeviceNames
                = channels > 0 ? std::vector<std::string> {"Mic"} : std::vector<std::string> {};
            s.currentInputDeviceName = channels > 0 ? "Mic" : "";
            s.inputChannelNames.clear();
            for (int i = 0; i < channels; ++i)
                s.inputChannelNames.push_back("In " + std::to_string(i + 1));
            s.currentInputChannelsIndex = 0;
        });
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
    }

    // Appends empty tracks until the project holds count tracks.
    void growTo(int count)
    {
        while (Project::instance()->trackCount() < count) {
            auto track = TrackFactory::createEmptyTrack();
            Project::instance()->addTrack(track);
            emit state->trackAdded(track, false);
        }
    }

    void select(std::initializer_list<int> indexes) { state->setSelectedTrackIDs(indexes); }

    // A widget of a form by its object name; null (and a failure) when there is none.
    template <typename T = QWidget>
    static T *part(const QObject *owner, const char *name)
    {
        T *widget = owner->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <typename T = QWidget>
    T *part(const char *name) const
    {
        return part<T>(panel, name);
    }

    std::shared_ptr<BaseTrack> e;
    std::unique_ptr<QWidget> container;
    // A child of the container.
    RIRTrackConfigModel *model = nullptr;
    TrackConfigPanel *panel = nullptr;
};

} // namespace trackconfig_test
