/*
 * Drives a real synthesis progress dialog through its title, its loading animation and its cancel
 * button, and checks what ends up on screen. Each test starts with a new dialog held in a
 * QPointer, since cancelling makes the dialog delete itself. The animation is watched from
 * outside: an event filter reads the frame number from the style sheet at every style change, and
 * the test compares that record with one full cycle.
 */
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"
#include "support/QtWaiters.h"

namespace {

// Notes which frame the animation shows each time it restyles itself.
class FrameRecorder : public QObject
{
public:
    explicit FrameRecorder(FrameAnimateWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    QStringList frames;

protected:
    // Returns false in every case, so the widget still handles the events that are only being
    // watched here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::StyleChange) {
            static const QRegularExpression s_frame(QStringLiteral("load_(\\d{5})\\.png"));
            const QRegularExpressionMatch match = s_frame.match(m_widget->styleSheet());
            // Compares with the last entry only. Several style changes on one frame give one
            // entry, while the step from 00059 back to 00000 is still recorded.
            if (match.hasMatch() && (frames.isEmpty() || frames.last() != match.captured(1)))
                frames.append(match.captured(1));
        }
        return false;
    }

private:
    FrameAnimateWidget *m_widget;
};

class ExportAudioSynthesisDialogTest : public ::testing::Test
{
protected:
    // After the cancel test the pointer is already null, and deleting null does nothing.
    void TearDown() override { delete m_dialog.data(); }

    QLabel *titleLabel() const { return m_dialog->findChild<QLabel *>("titleLbl"); }

    QPointer<ExportAudioSynthesisDialog> m_dialog = new ExportAudioSynthesisDialog;
};

TEST_F(ExportAudioSynthesisDialogTest, TitleSignalsOnlyOnChange)
{
    QSignalSpy spy(m_dialog.data(), &ExportAudioSynthesisDialog::titleChanged);
    m_dialog->setTitle("AI合成渲染中...");
    m_dialog->setTitle("AI合成渲染中...");
    EXPECT_EQ(spy.count(), 1);
    // A null string after a title counts as a change, hence the second signal.
    m_dialog->setTitle(QString());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(m_dialog->title().isEmpty());
}

TEST_F(ExportAudioSynthesisDialogTest, TitleShownOnlyWhenSetBeforeTheFirstShow)
{
    m_dialog->show();
    EXPECT_FALSE(titleLabel()->isVisible());
    EXPECT_TRUE(m_dialog->findChild<QWidget *>("iconFrame")->isVisible());
    EXPECT_TRUE(m_dialog->findChild<CommonButton *>("cancelBtn")->isVisible());
    // A title set after the first show is stored but does not bring the label up.
    m_dialog->setTitle("late");
    m_dialog->show();
    EXPECT_FALSE(titleLabel()->isVisible());
    EXPECT_EQ(m_dialog->title(), "late");

    // The other half needs a dialog that has never been shown, so the first one is replaced.
    delete m_dialog.data();
    m_dialog = new ExportAudioSynthesisDialog;
    m_dialog->setTitle("AI合成渲染中...");
    m_dialog->open();
    ASSERT_TRUE(titleLabel()->isVisible());
    EXPECT_EQ(titleLabel()->text(), "AI合成渲染中...");
}

TEST_F(ExportAudioSynthesisDialogTest, LoadingFramesAreOurResourcesInOrder)
{
    const QStringList frames = ExportAudioSynthesisDialog::loadingFrames();
    ASSERT_EQ(frames.size(), 60);
    EXPECT_EQ(frames.first(), "://res/Feature/Export/Audio/Loading/load_00000.png");
    EXPECT_EQ(frames.last(), "://res/Feature/Export/Audio/Loading/load_00059.png");
    for (const QString &frame : frames) {
        // The image is null when the resource is missing or cannot be decoded.
        const QImage image(frame);
        EXPECT_FALSE(image.isNull()) << frame.toStdString();
    }
    auto *view = m_dialog->findChild<FrameAnimateWidget *>("progressView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frameSequence(), frames);
    EXPECT_EQ(view->animateKey(), "border-image");
}

TEST_F(ExportAudioSynthesisDialogTest, AnimationCyclesThroughEveryFrameAndStartsAgain)
{
    auto *view = m_dialog->findChild<FrameAnimateWidget *>("progressView");
    ASSERT_NE(view, nullptr);
    FrameRecorder recorder(view);
    m_dialog->show();
    // From the first 00000 on: 00000 .. 00059, then 00000 again.
    auto cycleSeen = [&recorder] {
        const qsizetype first = recorder.frames.indexOf(QStringLiteral("00000"));
        // With first at 0 this waits for 62 entries: 00000 to 00059, the second 00000 at index 60,
        // and one more frame that proves the animation runs on.
        return first >= 0 && recorder.frames.size() >= first + 62;
    };
    ASSERT_TRUE(qovtest::waitUntil(cycleSeen, 60000)) << recorder.frames.join(' ').toStdString();
    const qsizetype first = recorder.frames.indexOf(QStringLiteral("00000"));
    // At i = 60 the remainder is 0, so the last comparison expects 00000 again.
    for (int i = 0; i <= 60; ++i)
        EXPECT_EQ(
            recorder.frames.at(first + i), QStringLiteral("%1").arg(i % 60, 5, 10, QChar('0')));
    EXPECT_TRUE(view->styleSheet().contains("background: #1A1B1F;"));
}

TEST_F(ExportAudioSynthesisDialogTest, CancelSignalsRejectsAndCloses)
{
    m_dialog->show();
    QSignalSpy cancels(m_dialog.data(), &ExportAudioSynthesisDialog::cancelClicked);
    QSignalSpy finished(m_dialog.data(), &QDialog::finished);
    m_dialog->findChild<CommonButton *>("cancelBtn")->click();
    EXPECT_EQ(cancels.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    // Rejecting also destroys the dialog, but possibly only once events are processed, hence the
    // wait.
    EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));
}

} // namespace
