// Opening a saved song and clicking one of its clips in the arrangement only selects it: the
// auto-save tick writes no copy, and closing asks no question and leaves no new file.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "SessionTestSupport.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

using qovtest::asStrings;
using qovtest::filesUnder;
using sessiontest::makeProjectFolder;
using sessiontest::writeProject;
using Answer = RIRProjectIO::UserCloseAskResult;

namespace {

// Closes what an unexpected question left open, so that the next test starts without it.
void closeVisibleAlerts()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CommonAlertDialog *>(widget) && widget->isVisible())
            widget->close();
    }
}

class SelectionIsNoEditTest : public sessiontest::SessionTest
{
protected:
    void SetUp() override
    {
        // Only the ticks the test drives.
        m_interval = std::make_unique<ScopedEnv>(RIRProjectIO::kAutoSaveIntervalVar, "3600000");
        sessiontest::SessionTest::SetUp();
    }

    void TearDown() override
    {
        closeVisibleAlerts();
        m_view.reset();
        m_state.reset();
        sessiontest::SessionTest::TearDown();
        m_interval.reset();
    }

    // A saved song whose sing track holds one clip, opened by the session and shown in the
    // arrangement.
    void openSongWithAClip()
    {
        m_folder = makeProjectFolder(inHome("Songs"), "Song");
        m_song = QDir(m_folder).filePath("Song.qovp");
        ProjectInfo info = defaultProjectInfo();
        const auto track = std::dynamic_pointer_cast<SingTrackInfo>(info.tracks.value(0));
        ASSERT_TRUE(track);
        track->patterns.append(std::make_shared<SingPatternInfo>(QStringLiteral("verse"), 1920,
            3840, 0, 3840, true, QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
        ASSERT_TRUE(writeProject(m_song, info));
        ASSERT_TRUE(io()->loadProject(m_song));
        ASSERT_EQ(io()->projectPath(), m_song);

        m_state = std::make_unique<TrackViewState>();
        m_view = std::make_unique<TrackView>(m_state.get());
        m_view->resize(1000, 400);
        m_view->loadProject();
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        // The items announce their patterns on the next turn.
        QCoreApplication::processEvents();
        ASSERT_TRUE(RIRUndoStack::instance()->isClean());
    }

    // The middle of the clip's header, in viewport coordinates.
    QPoint clipHeader() const
    {
        const QList<PatternBaseGraphicsObject *> items = m_view->trackScene()->patternItems();
        if (items.size() != 1)
            return {};
        PatternBaseGraphicsObject *item = items.first();
        const double headerMiddle
            = 4.0 + (PatternBaseGraphicsObject::nameFontMetrics().height() + 12) / 2.0;
        const QPointF scenePoint
            = item->mapToScene(QPointF(item->boundingRect().center().x(), headerMiddle));
        return m_view->mapFromScene(scenePoint);
    }

    QString tempFolder() const { return QFileInfo(io()->tempProjectPath()).absolutePath(); }

    // What the session may write to: the song's folder and the temporary project's.
    QStringList sessionFiles() const { return filesUnder(m_folder) + filesUnder(tempFolder()); }

    std::unique_ptr<ScopedEnv> m_interval;
    std::unique_ptr<TrackViewState> m_state;
    std::unique_ptr<TrackView> m_view;
    QString m_folder;
    QString m_song;
};

} // namespace

TEST_F(SelectionIsNoEditTest, OpenClickQuitAsksNothingAndWritesNoFile)
{
    openSongWithAClip();
    const QPoint header = clipHeader();
    ASSERT_FALSE(header.isNull()) << "the clip has no item in the arrangement";
    const QByteArray songBytes = qovtest::readFile(m_song);
    const QStringList filesBefore = sessionFiles();
    const QString recordBefore = io()->getAutoSaveRecord();

    RIRUndoStack *undo = RIRUndoStack::instance();
    const int stepsBefore = undo->index();
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, header);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto track = std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(0));
    ASSERT_TRUE(track);
    ASSERT_EQ(m_state->currentPattern(), track->getPatternAt(0)) << "the click missed the clip";
    // The selection is a step of its own that can be taken back.
    EXPECT_GT(undo->index(), stepsBefore);
    EXPECT_TRUE(undo->canUndo());
    EXPECT_TRUE(undo->isClean());

    // The auto-save tick finds nothing to save.
    io()->scheduleAutoSaveProject(false);
    io()->joinFileAsyncSaveFutures();
    QCoreApplication::processEvents();
    EXPECT_EQ(asStrings(sessionFiles()), asStrings(filesBefore));
    EXPECT_EQ(io()->getAutoSaveRecord().toStdString(), recordBefore.toStdString());

    // Quitting: no question, the answer comes at once.
    std::optional<Answer> answer;
    io()->askUserForClosingProjectNonBlocking([&answer](Answer a) { answer = a; });
    EXPECT_EQ(answer, Answer::NoNeed);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<CommonAlertDialog *>(widget) && widget->isVisible())
            << "asked " << qPrintable(widget->objectName());
    }
    closeVisibleAlerts();
    io()->unloadCurrentProject();
    io()->joinFileAsyncSaveFutures();
    QCoreApplication::processEvents();
    EXPECT_EQ(asStrings(sessionFiles()), asStrings(filesBefore));
    EXPECT_EQ(qovtest::readFile(m_song), songBytes);
}

// After an edit has been auto-saved, a click on the clip gives the next tick nothing to save.
TEST_F(SelectionIsNoEditTest, AClickAfterAnAutoSavedEditWritesNoFurtherCopy)
{
    openSongWithAClip();
    const QPoint header = clipHeader();
    ASSERT_FALSE(header.isNull()) << "the clip has no item in the arrangement";
    sessiontest::pushEdit(4321);
    io()->scheduleAutoSaveProject(false);
    io()->joinFileAsyncSaveFutures();
    ASSERT_TRUE(qovtest::waitUntil([this] { return io()->lastAutoSaveUndoIndex() >= 0; }));
    const QString copy = io()->getAutoSaveRecord();
    ASSERT_TRUE(QFileInfo::exists(copy));
    const QStringList filesBefore = sessionFiles();

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, header);
    ASSERT_GT(RIRUndoStack::instance()->index(), io()->lastAutoSaveUndoIndex());
    io()->scheduleAutoSaveProject(false);
    io()->joinFileAsyncSaveFutures();
    QCoreApplication::processEvents();

    EXPECT_EQ(asStrings(sessionFiles()), asStrings(filesBefore));
    EXPECT_EQ(io()->getAutoSaveRecord(), copy);
}
