/*
 * These tests follow an alert dialog from its bare form to its deletion. Properties and actions
 * are set first, the first show turns them into labels and buttons, and a click hides the dialog,
 * emits the signal of the matching action and accepts. Most tests hold the dialog in a fixture,
 * while those that call exec() create it directly and watch its deletion through a QPointer.
 * Buttons are found by object name, "actionButton" plus the index of their action.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Dialog/KitDialogChecks.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "support/LogCapture.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"

namespace {

// Adds shortcuts for actions and buttons to the shared heap dialog holder, whose dialog pointer
// becomes null once the dialog is deleted.
struct AlertFixture : kitdialog::HeapDialog<CommonAlertDialog>
{
    CommonAlertAction *addAction(
        const QString &title, CommonAlertAction::Style style = CommonAlertAction::Primary)
    {
        // Made without a parent because the dialog takes ownership. The returned pointer is valid
        // until the dialog or the caller deletes the action.
        auto *action = new CommonAlertAction;
        action->setTitle(title);
        action->setStyle(style);
        dialog->addAction(action);
        return action;
    }

    CommonButton *button(int index) const
    {
        // Gives null before the first show, as the buttons do not exist until then.
        return dialog->findChild<CommonButton *>(QStringLiteral("actionButton%1").arg(index));
    }
};

TEST(CommonAlertDialogTest, FormHasTheNamedWidgets)
{
    // Must come before the dialog, so that the application icon is already set when the dialog is
    // built and can be compared with its window icon.
    kitdialog::ScopedAppIcon icon;
    AlertFixture f;
    CommonAlertDialog *d = f.dialog;
    EXPECT_EQ(d->objectName(), "CommonAlertDialog");
    EXPECT_EQ(d->size(), QSize(412, 237));
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("提示"));
    kitdialog::expectFramelessDialogSetup(d);

    EXPECT_NE(f.child<QVBoxLayout>("verticalLayout_4"), nullptr);
    kitdialog::expectStyledPanelFrames(
        d, {"fakeFrame", "frame", "contentFrame", "iconFrame", "textFrame", "buttonframe"});
    // Equal minimum and maximum fix the card at 388 pixels, which also limits how wide a button
    // can grow.
    EXPECT_EQ(f.child<QFrame>("frame")->minimumWidth(), 388);
    EXPECT_EQ(f.child<QFrame>("frame")->maximumWidth(), 388);
    EXPECT_EQ(f.child<QFrame>("buttonframe")->minimumHeight(), 50);
    EXPECT_EQ(f.child<QFrame>("buttonframe")->maximumHeight(), 50);
    EXPECT_NE(f.child<MovableWidgetHelper>("topbar"), nullptr);

    auto *iconView = f.child<QLabel>("iconView");
    ASSERT_NE(iconView, nullptr);
    // The size and texts checked from here on are those of the bare form. The first show replaces
    // them with the properties or hides the labels.
    EXPECT_EQ(iconView->size(), QSize(44, 44));
    EXPECT_TRUE(iconView->styleSheet().contains(
        "border-image: url(://res/Base/UIkit/Common/Dialog/dialog_warning.svg);"));
    for (const char *name : {"titleLbl", "messageLbl"}) {
        auto *label = f.child<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), "title");
    EXPECT_EQ(f.child<QLabel>("messageLbl")->text(), "message");
    auto *buttonRow = f.child<QHBoxLayout>("horizontalLayout_2");
    ASSERT_NE(buttonRow, nullptr);
    EXPECT_EQ(buttonRow->contentsMargins(), QMargins(8, 8, 8, 8));
    // The button row stays empty until the first show.
    EXPECT_EQ(buttonRow->count(), 0);
}

TEST(CommonAlertDialogTest, PropertiesEmitOnEverySet)
{
    AlertFixture f;
    CommonAlertDialog *d = f.dialog;
    EXPECT_TRUE(d->icon().isEmpty());
    EXPECT_EQ(d->iconSize(), QSize(46, 46));
    EXPECT_TRUE(d->title().isEmpty());
    EXPECT_TRUE(d->message().isEmpty());

    QSignalSpy icon(d, &CommonAlertDialog::iconChanged);
    QSignalSpy iconSize(d, &CommonAlertDialog::iconSizeChanged);
    QSignalSpy title(d, &CommonAlertDialog::titleChanged);
    QSignalSpy message(d, &CommonAlertDialog::messageChanged);
    // The second round repeats the same values, and the icon size equals the default even in the
    // first, so a count of 2 proves that nothing is compared before emitting.
    for (int i = 0; i < 2; ++i) {
        d->setIcon(QStringLiteral(":/a.svg"));
        d->setIconSize(QSize(46, 46));
        d->setTitle(QStringLiteral("t"));
        d->setMessage(QStringLiteral("m"));
    }
    EXPECT_EQ(icon.count(), 2);
    EXPECT_EQ(iconSize.count(), 2);
    EXPECT_EQ(title.count(), 2);
    EXPECT_EQ(message.count(), 2);
}

TEST(CommonAlertDialogTest, EmptyContentHidesIconRowAndLabels)
{
    AlertFixture f;
    f.addAction(QStringLiteral("OK"));
    ASSERT_TRUE(f.showAndWait());
    // An empty icon path hides the whole icon row, whereas empty texts hide only their labels and
    // leave the text frame in place.
    EXPECT_FALSE(f.child<QFrame>("iconFrame")->isVisible());
    EXPECT_FALSE(f.child<QLabel>("titleLbl")->isVisible());
    EXPECT_FALSE(f.child<QLabel>("messageLbl")->isVisible());
    EXPECT_TRUE(f.child<QWidget>("topbar")->isVisible());
    EXPECT_TRUE(f.child<QFrame>("textFrame")->isVisible());
    EXPECT_TRUE(f.button(0)->isVisible());
}

TEST(CommonAlertDialogTest, IconRowTakesTheIconSize)
{
    struct Case
    {
        QSize size;
        int frameHeight;
    };
    // The row is 14 pixels higher than the icon: 46 gives 60, 20 gives 34 and 64 gives 78. The 30
    // by 20 case shows that the height counts and not the width.
    const Case cases[] = {{{46, 46}, 60}, {{30, 20}, 34}, {{64, 64}, 78}};
    const QString path = QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frameHeight);
        // Each case needs a new dialog, because the content is built only at the first show.
        AlertFixture f;
        f.dialog->setIcon(path);
        // The first case leaves the size unset and so covers the default of 46 by 46.
        if (c.size != QSize(46, 46))
            f.dialog->setIconSize(c.size);
        f.dialog->setTitle(QStringLiteral("Title"));
        f.dialog->setMessage(QStringLiteral("Message"));
        ASSERT_TRUE(f.showAndWait());

        auto *iconView = f.child<QLabel>("iconView");
        EXPECT_EQ(iconView->size(), c.size);
        EXPECT_EQ(iconView->minimumSize(), c.size);
        EXPECT_EQ(iconView->maximumSize(), c.size);
        EXPECT_EQ(iconView->styleSheet(),
            QStringLiteral("#iconView{image: url(%1); width: %2px; height: %3px;}")
                .arg(path)
                .arg(c.size.width())
                .arg(c.size.height()));
        EXPECT_TRUE(f.child<QFrame>("iconFrame")->isVisible());
        EXPECT_EQ(f.child<QFrame>("iconFrame")->height(), c.frameHeight);
        EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), "Title");
        EXPECT_EQ(f.child<QLabel>("messageLbl")->text(), "Message");
        EXPECT_TRUE(f.child<QLabel>("messageLbl")->isVisible());
    }
}

TEST(CommonAlertDialogTest, ContentIsMadeOnceAtTheFirstShow)
{
    AlertFixture f;
    f.dialog->setTitle(QStringLiteral("First"));
    CommonAlertAction *action = f.addAction(QStringLiteral("OK"));
    ASSERT_TRUE(f.showAndWait());

    // From here on nothing may reach the screen: the title, the changed action and the late action
    // all come after the content was built.
    f.dialog->setTitle(QStringLiteral("Second"));
    action->setTitle(QStringLiteral("Changed"));
    action->setStyle(CommonAlertAction::Secondary);
    f.addAction(QStringLiteral("Late"));
    // Neither a second show() nor open() may build the content again, which would add buttons.
    f.dialog->show();
    f.dialog->open();

    EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), "First");
    EXPECT_EQ(f.dialog->findChildren<CommonButton *>().size(), 1);
    EXPECT_EQ(f.button(0)->text(), "OK");
    EXPECT_EQ(f.button(0)->style(), CommonButton::Primary);
    // QDialog::open() on its own makes a dialog window modal; this one has to stay application
    // modal.
    EXPECT_EQ(f.dialog->windowModality(), Qt::ApplicationModal);
}

TEST(CommonAlertDialogTest, OneButtonIsCentred)
{
    // A title wider than the hint widens the button (within the fixed-width card).
    for (const QString &title :
        {QStringLiteral("OK"), QStringLiteral("Save the changes and quit")}) {
        AlertFixture f;
        f.addAction(title);
        ASSERT_TRUE(f.showAndWait());
        CommonButton *button = f.button(0);
        ASSERT_NE(button, nullptr);
        const int textWidth = QFontMetrics(button->font()).size(Qt::TextSingleLine, title).width();
        // Picks out the long title, as "OK" has just two characters. The assertion stops the test
        // if the font is so narrow that the hint would decide the width after all.
        if (title.size() > 2) {
            ASSERT_GT(textWidth + 16, 116) << "the case must be wider than the hint";
        }
        // The text gets 16 pixels of room but the button never falls below 116: a text of 20 gives
        // 116, a text of 150 gives 166.
        EXPECT_EQ(button->width(), std::max(116, textWidth + 16));
        EXPECT_EQ(button->height(), 34);
        EXPECT_EQ(button->hintSize(), QSize(116, 34));
        const QWidget *row = f.child<QFrame>("buttonframe");
        // Equal stretches either side; one pixel of rounding is allowed.
        const int left = button->x();
        // QRect::right() is the last pixel inside, hence the extra 1. In a row of 372, a button of
        // 116 at x 128 ends at 243 and leaves 128 on the right.
        const int right = row->width() - button->geometry().right() - 1;
        EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
    }
}

TEST(CommonAlertDialogTest, SeveralButtonsSpreadFromEdgeToEdge)
{
    AlertFixture f;
    f.addAction(QStringLiteral("Yes"), CommonAlertAction::Primary);
    f.addAction(QStringLiteral("Maybe"), CommonAlertAction::Secondary);
    f.addAction(QStringLiteral("No"), CommonAlertAction::Secondary);
    ASSERT_TRUE(f.showAndWait());

    const QWidget *row = f.child<QFrame>("buttonframe");
    CommonButton *first = f.button(0);
    CommonButton *middle = f.button(1);
    CommonButton *last = f.button(2);
    ASSERT_TRUE(first && middle && last);
    // The 8 is the margin of the button row. On the other side the last pixel is width - 8 - 1, so
    // 291 in a row of 300.
    EXPECT_EQ(first->x(), 8);
    EXPECT_EQ(last->geometry().right(), row->width() - 8 - 1);
    EXPECT_LE(std::abs(middle->geometry().center().x() - row->width() / 2), 1);
    EXPECT_EQ(first->style(), CommonButton::Primary);
    EXPECT_EQ(middle->style(), CommonButton::Secondary);
    EXPECT_EQ(last->style(), CommonButton::Secondary);
    EXPECT_EQ(middle->text(), "Maybe");
    // The style sheet is bound to the button's own object name, so it does not touch its
    // neighbours.
    EXPECT_TRUE(first->styleSheet().startsWith("#actionButton0{"));
}

TEST(CommonAlertDialogTest, ButtonEmitsItsActionOnceAndExecAccepts)
{
    // exec() deletes this dialog before it returns, so afterwards only the guards may be used and
    // not the raw pointer.
    auto *dialog = new CommonAlertDialog;
    QPointer<CommonAlertDialog> guard(dialog);
    std::vector<QPointer<CommonAlertAction>> actions;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *title : {"A", "B", "C"}) {
        auto *action = new CommonAlertAction;
        action->setTitle(QString::fromLatin1(title));
        dialog->addAction(action);
        actions.emplace_back(action);
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
        spies.push_back(std::make_unique<QSignalSpy>(action, &CommonAlertAction::actionClicked));
    }
    // Starts as true, so the false expected below also proves that the handler ran.
    bool visibleInHandler = true;
    QObject::connect(actions[1], &CommonAlertAction::actionClicked, dialog,
        [&]() { visibleInHandler = dialog->isVisible(); });

    ModalWatchdog watchdog;
    // The click has to be queued before exec(), which blocks until the dialog ends.
    kitdialog::clickButtonLater(dialog, QStringLiteral("actionButton1"));
    const int result = dialog->exec();

    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(spies[0]->count(), 0);
    EXPECT_EQ(spies[1]->count(), 1);
    EXPECT_EQ(spies[2]->count(), 0);
    // The dialog is already hidden when the action's signal arrives, so a handler can open another
    // window without this one in the way.
    EXPECT_FALSE(visibleInHandler);
    // Gone, and its actions with it.
    EXPECT_TRUE(guard.isNull());
    for (const QPointer<CommonAlertAction> &action : actions)
        EXPECT_TRUE(action.isNull());
}

TEST(CommonAlertDialogTest, ShownDialogClosesAfterItsButton)
{
    AlertFixture f;
    QSignalSpy clicked(f.addAction(QStringLiteral("OK")), &CommonAlertAction::actionClicked);
    QSignalSpy accepted(f.dialog.data(), &QDialog::accepted);
    ASSERT_TRUE(f.showAndWait());
    // The click is handled before mouseClick() returns, so both signals can be counted at once.
    // The deletion may come later through the event loop and is waited for.
    QTest::mouseClick(f.button(0), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(qovtest::waitUntil([&]() { return f.dialog.isNull(); }));
}

TEST(CommonAlertDialogTest, WithoutActionsAnOkButtonStillCloses)
{
    auto *dialog = new CommonAlertDialog;
    QPointer<CommonAlertDialog> guard(dialog);
    // Starts after the constructor, so the single warning expected below belongs to exec().
    LogCapture log;
    ModalWatchdog watchdog;
    kitdialog::clickButtonLater(dialog, QStringLiteral("actionButton0"));
    const int result = dialog->exec();
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_TRUE(log.contains("No button has been added to dialog!"));
}

TEST(CommonAlertDialogTest, DefaultButtonIsACentredOk)
{
    AlertFixture f;
    ASSERT_TRUE(f.showAndWait());
    // The default button is backed by a real action, which the dialog adds to its own list.
    ASSERT_EQ(f.dialog->actions().size(), 1);
    CommonButton *button = f.button(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(button->style(), CommonButton::Primary);
}

TEST(CommonAlertDialogTest, IndexOutsideTheActionsIsIgnored)
{
    AlertFixture f;
    QSignalSpy clicked(f.addAction(QStringLiteral("OK")), &CommonAlertAction::actionClicked);
    ASSERT_TRUE(f.showAndWait());
    // With one action only index 0 is valid. The values lie below the range, just past its end and
    // far beyond it.
    for (int index : {-1, 1, 7}) {
        ASSERT_TRUE(
            QMetaObject::invokeMethod(f.dialog.data(), "onActionClicked", Q_ARG(int, index)));
        EXPECT_TRUE(f.dialog->isVisible());
    }
    EXPECT_EQ(clicked.count(), 0);
}

TEST(CommonAlertDialogTest, OwnsItsActionsWhateverTheirParent)
{
    // Outlives the dialog, so its empty child list at the end shows that the dialog deleted the
    // action and not its parent.
    QObject holder;
    auto *dialog = new CommonAlertDialog;
    QPointer<CommonAlertAction> parented = new CommonAlertAction(&holder);
    QPointer<CommonAlertAction> orphan = new CommonAlertAction;
    // Deleted by its caller before the dialog: no button, no second delete.
    QPointer<CommonAlertAction> dropped = new CommonAlertAction;
    dialog->addAction(parented);
    dialog->addAction(orphan);
    dialog->addAction(dropped);
    // The dialog still has this action on record, so it must notice the deletion and not delete it
    // a second time.
    delete dropped.data();
    delete dialog;
    EXPECT_TRUE(parented.isNull());
    EXPECT_TRUE(orphan.isNull());
    EXPECT_TRUE(holder.children().isEmpty());
}

TEST(CommonAlertDialogTest, ActionDeletedBeforeTheShowGetsNoButton)
{
    AlertFixture f;
    f.addAction(QStringLiteral("Keep"));
    // The action is added and then deleted, which leaves one live action and one that is gone.
    delete f.addAction(QStringLiteral("Drop"));
    LogCapture log;
    ASSERT_TRUE(f.showAndWait());
    EXPECT_EQ(f.dialog->findChildren<CommonButton *>().size(), 1);
    EXPECT_EQ(f.button(0)->text(), "Keep");
    // One live action is enough, so the dialog neither warns nor adds its default button.
    EXPECT_EQ(log.count(QtWarningMsg), 0);
}

TEST(CommonAlertDialogTest, TopBarDragsTheDialog)
{
    AlertFixture f;
    f.addAction(QStringLiteral("OK"));
    EXPECT_TRUE(kitdialog::topBarDragMovesDialog(f.dialog, 70, -20));
}

TEST(CommonAlertDialogDprTest, ShowsTheKitCursorAtItsRatio)
{
    AlertFixture f;
    f.addAction(QStringLiteral("OK"));
    ASSERT_TRUE(f.showAndWait());
    // Binding the window reported the ratio once already.
    EXPECT_EQ(f.dialog->cursor().shape(), Qt::BitmapCursor);
    // The cursor is replaced and the ratio signal sent once more, so the kit cursor must come back
    // by itself.
    kitdialog::expectKitCursorAfterRatioChange(f.dialog);
}

} // namespace
