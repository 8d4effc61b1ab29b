/*
 * Checks how the audio editor's view switches between its text notice and its waveform viewport
 * while a selected pattern's file loads or fails to load. A test puts a pattern on the fixture's
 * track, selects it through the edit state and then lets the engine load it, reading the notice
 * and the viewport afterwards. Selecting comes before loading, so the outcome has to reach a view
 * that already shows the pattern.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/Track/Engine/ArrangementEngineFixture.h"
#include "Feature/Create/CreateManager.h"

namespace {

// The audio editor view over the real engine: patterns load real files (or fail to), and
// the view learns of it from the audio graph model alone.
class AudioEditViewNoticeTest : public arrangement_test::ArrangementEngineFixture
{
protected:
    void SetUp() override
    {
        // The view is built on a raw pointer to the state, so the base fixture and the state come
        // first.
        ArrangementEngineFixture::SetUp();
        audioState = std::make_unique<AudioPatternEditState>();
        CreateManager *create = CreateManager::instance();
        if (create && !create->getMainStudioWidget())
            Q_EMIT create->mainStudioWidgetConstructed();
        view = std::make_unique<AudioPatternEditView>(audioState.get());
        view->resize(1000, 400);
        view->show();
        // isVisible() on a child is true only while its ancestors are shown too, so the
        // expectations on the notice and the viewport need a window that is really up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        // Reverse of the set-up: the view goes while the state it points to still exists.
        view.reset();
        audioState.reset();
        ArrangementEngineFixture::TearDown();
    }

    std::shared_ptr<AudioPattern> patternFor(const QString &path, const QString &name)
    {
        auto info = std::make_shared<AudioPatternInfo>(path, 3840, 3840, 0.0f);
        info->name = name;
        info->clipDur = 3840;
        auto pattern = std::make_shared<AudioPattern>(info);
        a->appendPattern(pattern);
        addItem(a, pattern);
        return pattern;
    }

    void edit(const std::shared_ptr<AudioPattern> &pattern)
    {
        audioState->setSelectedPatterns({AudioTrackPatternPair(a, pattern)});
    }

    std::unique_ptr<AudioPatternEditState> audioState;
    std::unique_ptr<AudioPatternEditView> view;
};

TEST_F(AudioEditViewNoticeTest, TheLoadingNoticeTurnsIntoTheWaveformWhenTheFileHasLoaded)
{
    const QString path = sineFile(QStringLiteral("w.wav"), 5.0, 2);
    ASSERT_FALSE(path.isEmpty());
    const std::shared_ptr<AudioPattern> pattern = patternFor(path, QStringLiteral("w"));
    QSignalSpy selectionChanges(audioState.get(), &AudioPatternEditState::selectedPatternsChanged);
    edit(pattern);
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(view->notice()->text().toStdString(), "音频片段 w 正在加载……");
    EXPECT_FALSE(view->viewport()->isVisible());

    ASSERT_TRUE(mirrorAndLoad(a, pattern));
    EXPECT_TRUE(pattern->loadSuccess());
    EXPECT_FALSE(view->notice()->isVisible());
    EXPECT_TRUE(view->viewport()->isVisible());
    // The one signal comes from edit(): the notice gave way to the waveform without the pattern
    // being selected again.
    EXPECT_EQ(selectionChanges.count(), 1);
}

TEST_F(AudioEditViewNoticeTest, AMissingFileShowsTheFailureNotice)
{
    const std::shared_ptr<AudioPattern> pattern
        = patternFor(m_dir.filePath(QStringLiteral("gone.wav")), QStringLiteral("gone"));
    edit(pattern);
    // The load has to end in failure rather than stay pending; the text then changes from loading
    // to the relink hint, and the viewport stays hidden.
    EXPECT_FALSE(mirrorAndLoad(a, pattern));
    EXPECT_TRUE(pattern->loadFailed());
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(
        view->notice()->text().toStdString(), "音频片段 gone 加载失败！\n请在轨道窗重新链接文件。");
    EXPECT_FALSE(view->viewport()->isVisible());
}

} // namespace
