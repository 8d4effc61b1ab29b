/*
 * Checks the two loading dialogs as windows. The launch dialog shows the version and a progress
 * text whose panel grows upwards, and it survives being closed; the after-login dialog runs a
 * four-frame animation and deletes itself on close. Dragging is tested once as a template and run
 * for both types over the same table of cases.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"
#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "Component/AppInfo/AppInfo.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Searches at any depth and gives null when no child has both the type and the object name.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

class LaunchDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        m_dialog = std::make_unique<LaunchDialog>();
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    QLabel *progressLabel() const { return child<QLabel>(m_dialog.get(), "progressLabel"); }
    QFrame *textFrame() const { return child<QFrame>(m_dialog.get(), "textFrame"); }
    // Lets the layouts settle.
    void settle() { QApplication::processEvents(); }

    // The fixture is the owner; this dialog does not delete itself on close, so the pointer stays
    // valid for the whole test.
    std::unique_ptr<LaunchDialog> m_dialog;
};

TEST_F(LaunchDialogTest, ShowsNameAndVersionAndAnEmptyProgressLine)
{
    EXPECT_EQ(child<QLabel>(m_dialog.get(), "nameLabel")->text(),
        QStringLiteral("QOV Studio (%1)").arg(AppInfo::instance()->version()));
    EXPECT_FALSE(child<QLabel>(m_dialog.get(), "descriptionLabel")->text().isEmpty());
    ASSERT_NE(progressLabel(), nullptr);
    EXPECT_TRUE(progressLabel()->text().isEmpty());
    EXPECT_TRUE(m_dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_NE(m_dialog->windowType(), Qt::Dialog) << "exactly frameless: no dialog type";
    EXPECT_TRUE(m_dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(m_dialog->size(), QSize(440, 600));
}

TEST_F(LaunchDialogTest, TextPanelGrowsUpwardsWithTheTextAndShrinksBack)
{
    m_dialog->setTaskProgressMessage(QStringLiteral("组件初始化"));
    settle();
    // The reference for both later comparisons: the long text must keep its bottom and raise its
    // top, and the next short text must restore it exactly.
    const QRect shortPanel = textFrame()->geometry();

    // Long enough to wrap several times inside the 440 px panel.
    const QString longText = QStringLiteral("语言配置文件下载失败，").repeated(12);
    m_dialog->setTaskProgressMessage(longText);
    settle();
    EXPECT_EQ(progressLabel()->text(), longText);
    const QRect longPanel = textFrame()->geometry();
    const int lineHeight = QFontMetrics(progressLabel()->font()).lineSpacing();
    EXPECT_GE(progressLabel()->height(), 3 * lineHeight) << "the text wraps";
    // The 440 px width less 20 px on either side leaves at most 400 px for the text.
    EXPECT_LE(progressLabel()->width(), 440 - 2 * 20);
    EXPECT_EQ(longPanel.bottom(), shortPanel.bottom()) << "the panel stays at the bottom";
    EXPECT_LT(longPanel.top(), shortPanel.top()) << "and grows upwards";
    EXPECT_EQ(longPanel.width(), 440);

    m_dialog->setTaskProgressMessage(QStringLiteral("资源配置请求"));
    settle();
    EXPECT_EQ(textFrame()->geometry(), shortPanel);
    EXPECT_EQ(m_dialog->size(), QSize(440, 600)) << "the window keeps its size";
}

TEST_F(LaunchDialogTest, EscapeAndCloseLeaveTheObjectToItsOwner)
{
    QPointer<LaunchDialog> dialog = m_dialog.get();
    // A plain QDialog is hidden by Escape, so staying visible has to be checked.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->close();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isNull()) << "no delete-on-close: its manager deletes it";
}

TEST(AfterLoginDialogTest, ClosingDeletesTheDialogAndEscapeDoesNothing)
{
    // Comes before the dialog, so that the temporary home is in place when the dialog is built and
    // outlasts the test body.
    TempHome home;
    QPointer<AfterLoginDialog> dialog = new AfterLoginDialog;
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    // Deletion on close is deferred to the event loop, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
}

TEST(AfterLoginDialogTest, AnimationShowsTheFourFramesInTurnAndWraps)
{
    TempHome home;
    // Nothing here owns the dialog: it goes away through the close at the end.
    auto *dialog = new AfterLoginDialog;
    dialog->show();
    auto *view = child<FrameAnimateWidget>(dialog, "loadingView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->noOfFramesPerSecond(), 4);
    EXPECT_TRUE(view->styleSheet().contains(QStringLiteral("frame01.png")));
    // At four frames a second a picture stays for about 250 ms and a full turn takes about one
    // second. The first frame stands last in the list to prove the step from the fourth back to
    // the start.
    for (const char *frame : {"frame02.png", "frame03.png", "frame04.png", "frame01.png"}) {
        EXPECT_TRUE(qovtest::waitUntil([view, frame] {
            return view->styleSheet().contains(QString::fromLatin1(frame));
        })) << frame;
    }
    dialog->close();
}

// Dragging is the same in both dialogs.
struct DragCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    // Pressed at the start and still held during the move, unless it is released first.
    Qt::MouseButton button;
    bool canMove;
    bool releaseFirst; // the button is released before the move
    // The expected outcome, not an input.
    bool moves;
};

class LoadingDialogDragTest : public ::testing::TestWithParam<DragCase>
{
};

// The handlers called directly: QApplication rounds the global position of a sent event,
// and the fraction of a move must be truncated, not rounded.
template <typename Dialog>
struct DirectMouse : Dialog
{
    // Builds the global position from the window's position and the local point without rounding:
    // a window at (100, 80) and a local (80.6, 90.6) give (180.6, 170.6). Deriving from the dialog
    // is what gives access to its protected handlers.
    void send(QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(
            type, local, QPointF(this->pos()) + local, button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            this->mousePressEvent(&event);
        else if (type == QEvent::MouseButtonRelease)
            this->mouseReleaseEvent(&event);
        else
            this->mouseMoveEvent(&event);
    }
};

template <typename Dialog>
void checkDrag(const DragCase &c)
{
    auto holder = std::make_unique<DirectMouse<Dialog>>();
    DirectMouse<Dialog> *dialog = holder.get();
    // The unique_ptr owns the dialog here, so a dialog that deletes itself on close must have that
    // switched off or it could be deleted twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setCanMoved(c.canMove);
    dialog->move(100, 80);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Read back after showing, since a window manager may not put the window at exactly (100, 80).
    const QPoint before = dialog->frameGeometry().topLeft();
    // This is the signal that carries the new x and y; the switch set above is setCanMoved.
    QSignalSpy moved(dialog, &Dialog::canMoved);

    const auto send = [dialog](QEvent::Type type, QPointF local, Qt::MouseButton button,
                          Qt::MouseButtons buttons) { dialog->send(type, local, button, buttons); };
    send(QEvent::MouseButtonPress, QPointF(50, 50), c.button, c.button);
    if (c.releaseFirst)
        send(QEvent::MouseButtonRelease, QPointF(50, 50), c.button, Qt::NoButton);
    // A move has no button of its own; the ones held down are passed separately, and none is left
    // after a release.
    send(QEvent::MouseMove, QPointF(80.6, 90.6), Qt::NoButton,
        c.releaseFirst ? Qt::NoButton : Qt::MouseButtons(c.button));

    if (c.moves) {
        // From (50, 50) to (80.6, 90.6) is (30.6, 40.6), cut to (30, 40) where rounding would give
        // (31, 41). A dialog that stood at (100, 80) ends at (130, 120).
        const QPoint expected = before + QPoint(30, 40);
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(moved.at(0).at(0).toInt(), expected.x());
        EXPECT_EQ(moved.at(0).at(1).toInt(), expected.y());
        EXPECT_EQ(dialog->pos(), expected);
    } else {
        EXPECT_EQ(moved.size(), 0);
        EXPECT_EQ(dialog->frameGeometry().topLeft(), before);
    }
}

TEST_P(LoadingDialogDragTest, LaunchDialog)
{
    TempHome home;
    checkDrag<LaunchDialog>(GetParam());
}

TEST_P(LoadingDialogDragTest, AfterLoginDialog)
{
    TempHome home;
    checkDrag<AfterLoginDialog>(GetParam());
}

// Four cases for two dialogs make eight runs, each named after its case.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingDialogDragTest,
    ::testing::Values(DragCase {"LeftDragMoves", Qt::LeftButton, true, false, true},
        DragCase {"RightDragDoesNot", Qt::RightButton, true, false, false},
        DragCase {"SwitchedOff", Qt::LeftButton, false, false, false},
        DragCase {"ReleaseEndsTheDrag", Qt::LeftButton, true, true, false}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

} // namespace
