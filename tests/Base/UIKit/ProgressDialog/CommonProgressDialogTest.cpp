#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <iterator>
#include <limits>

#include "Base/UIKit/Dialog/KitDialogChecks.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/ProgressDialog/CommonProgressDialog.h"
#include "support/QtWaiters.h"

namespace {

struct ProgressFixture : kitdialog::HeapDialog<CommonProgressDialog>
{
    QWidget *bar() const { return child<QWidget>("progressWidget"); }
    QWidget *fill() const { return child<QWidget>("percentWidget"); }
    QLabel *percent() const { return child<QLabel>("progressLbl"); }

    // Fixes the bar at a width the layout can give it.
    bool setBarWidth(int width)
    {
        bar()->setFixedWidth(width);
        return qovtest::waitUntil([&]() { return bar()->width() == width; });
    }
};

bool roundedOnAllCorners(const QWidget *fill)
{
    return fill->styleSheet().contains(QLatin1String("border-radius: 4px;"));
}

bool roundedOnTheLeftOnly(const QWidget *fill)
{
    const QString sheet = fill->styleSheet();
    return sheet.contains(QLatin1String("border-top-left-radius: 4px;"))
        && sheet.contains(QLatin1String("border-bottom-left-radius: 4px;"))
        && !sheet.contains(QLatin1String("border-radius: 4px;"));
}

TEST(CommonProgressDialogTest, FormHasTheNamedWidgets)
{
    kitdialog::ScopedAppIcon icon;
    ProgressFixture f;
    CommonProgressDialog *d = f.dialog;
    EXPECT_EQ(d->objectName(), "CommonProgressDialog");
    EXPECT_EQ(d->size(), QSize(413, 211));
    kitdialog::expectFramelessDialogSetup(d);

    EXPECT_TRUE(d->title().isEmpty());
    EXPECT_EQ(d->progress(), 0.0);
    EXPECT_EQ(d->progressTintColor(), "#9087F6");

    kitdialog::expectWaitingDialogParts(d);

    ASSERT_NE(f.bar(), nullptr);
    EXPECT_EQ(f.bar()->minimumHeight(), 34);
    EXPECT_EQ(f.bar()->maximumHeight(), 34);
    EXPECT_EQ(f.fill()->parentWidget(), f.bar());
    EXPECT_EQ(f.fill()->geometry(), QRect(0, 0, 41, 32));
    EXPECT_EQ(f.percent()->parentWidget(), f.bar());
    EXPECT_EQ(f.percent()->geometry(), QRect(110, 10, 31, 16));
    EXPECT_EQ(f.percent()->text(), "12%");
    // The label is above the fill.
    EXPECT_GT(f.bar()->children().indexOf(f.percent()), f.bar()->children().indexOf(f.fill()));
}

TEST(CommonProgressDialogTest, MetaObjectInterface)
{
    const QMetaObject &meta = CommonProgressDialog::staticMetaObject;
    QStringList signatures;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        signatures << QString::fromLatin1(meta.method(i).methodSignature());
    EXPECT_EQ(signatures,
        QStringList(
            {"cancelClicked()", "titleChanged()", "progressChanged()", "progressTintColorChanged()",
                "setProgress(double)", "onCancelClicked()", "handleProgressChange()"}));
    EXPECT_EQ(meta.method(meta.indexOfSlot("setProgress(double)")).parameterNames(),
        QList<QByteArray>({"newProgress"}));

    const QMetaProperty progress = meta.property(meta.indexOfProperty("progress"));
    EXPECT_EQ(progress.metaType(), QMetaType::fromType<float>());
    EXPECT_STREQ(progress.notifySignal().name().constData(), "progressChanged");
}

TEST(CommonProgressDialogTest, ProgressIsClampedAndShownTruncated)
{
    struct Case
    {
        double given;
        double stored;
        const char *text;
    };
    const Case cases[] = {
        {-0.5, 0.0, "0%"},
        {7.0, 1.0, "100%"},
        {0.999, 0.999, "99%"},
        // 0.29 * 100 is just below 29 in double precision.
        {0.29, 0.29, "28%"},
        {0.5, 0.5, "50%"},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, "0%"},
    };
    ProgressFixture f;
    ASSERT_TRUE(f.showAndWait());
    ASSERT_TRUE(f.setBarWidth(200));
    QSignalSpy changed(f.dialog.data(), &CommonProgressDialog::progressChanged);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        f.dialog->setProgress(c.given);
        EXPECT_EQ(f.dialog->progress(), c.stored);
        EXPECT_EQ(f.percent()->text(), c.text);
        EXPECT_EQ(f.fill()->width(), static_cast<int>(200 * c.stored));
        EXPECT_EQ(f.fill()->height(), 34);
    }
    EXPECT_EQ(changed.count(), int(std::size(cases)));
    // Unchanged values are announced too.
    f.dialog->setProgress(0.5);
    f.dialog->setProgress(0.5);
    EXPECT_EQ(changed.count(), int(std::size(cases)) + 2);
    EXPECT_FLOAT_EQ(f.dialog->property("progress").toFloat(), 0.5f);
}

TEST(CommonProgressDialogTest, FillNearTheEndIsRoundedOnAllCorners)
{
    struct Case
    {
        double progress;
        int width;
        bool allCorners;
    };
    const Case cases[] = {
        {0.95, 190, true},
        {0.94, 188, false},
        {0.0, 0, false},
        {1.0, 200, true},
    };
    ProgressFixture f;
    ASSERT_TRUE(f.showAndWait());
    ASSERT_TRUE(f.setBarWidth(200));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.progress);
        f.dialog->setProgress(c.progress);
        EXPECT_EQ(f.fill()->width(), c.width);
        EXPECT_EQ(roundedOnAllCorners(f.fill()), c.allCorners);
        EXPECT_EQ(roundedOnTheLeftOnly(f.fill()), !c.allCorners);
        EXPECT_TRUE(f.fill()->styleSheet().contains("background: #9087F6;"));
    }
}

TEST(CommonProgressDialogTest, PercentIsCentredInTheBar)
{
    ProgressFixture f;
    ASSERT_TRUE(f.showAndWait());
    ASSERT_TRUE(f.setBarWidth(201));
    f.dialog->setProgress(0.42);
    QLabel *label = f.percent();
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_EQ(label->x(), (201 - label->width()) / 2);
    EXPECT_EQ(label->y(), (f.bar()->height() - label->height()) / 2);
}

TEST(CommonProgressDialogTest, BarFollowsTheWidthTheLayoutGivesIt)
{
    ProgressFixture f;
    f.dialog->setProgress(0.5);
    ASSERT_TRUE(f.showAndWait());
    const int width = f.bar()->width();
    EXPECT_GT(width, 116);
    EXPECT_EQ(f.fill()->width(), width / 2);
    EXPECT_EQ(f.percent()->text(), "50%");
    EXPECT_EQ(f.percent()->x(), (width - f.percent()->width()) / 2);
}

TEST(CommonProgressDialogTest, TintAppliesAtTheNextRedraw)
{
    ProgressFixture f;
    f.dialog->setProgressTintColor(QStringLiteral("#FF0000"));
    ASSERT_TRUE(f.showAndWait());
    EXPECT_TRUE(f.fill()->styleSheet().contains("background: #FF0000;"));

    QSignalSpy tint(f.dialog.data(), &CommonProgressDialog::progressTintColorChanged);
    f.dialog->setProgressTintColor(QStringLiteral("#00FF00"));
    EXPECT_EQ(tint.count(), 1);
    EXPECT_TRUE(f.fill()->styleSheet().contains("background: #FF0000;"));
    // Showing again does not make the content again.
    f.dialog->show();
    EXPECT_TRUE(f.fill()->styleSheet().contains("background: #FF0000;"));
    f.dialog->setProgress(0.3);
    EXPECT_TRUE(f.fill()->styleSheet().contains("background: #00FF00;"));

    f.dialog->setProgressTintColor(QString());
    EXPECT_EQ(f.dialog->progressTintColor(), "#9087F6");
}

TEST(CommonProgressDialogTest, TitleFollowsWhileShown)
{
    ProgressFixture f;
    QSignalSpy titleChanged(f.dialog.data(), &CommonProgressDialog::titleChanged);
    f.dialog->setTitle(QStringLiteral("Preparing"));
    f.dialog->setTitle(QString());
    // Before the first show the label keeps its placeholder.
    EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), "title");
    ASSERT_TRUE(f.showAndWait());
    auto *label = f.child<QLabel>("titleLbl");
    EXPECT_FALSE(label->isVisible());

    f.dialog->setTitle(QStringLiteral("Unpacking"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Unpacking");
    f.dialog->setTitle(QString());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(titleChanged.count(), 4);
    EXPECT_EQ(f.child<QWidget>("iconView")->size(), QSize(46, 46));
    EXPECT_EQ(f.child<QFrame>("iconFrame")->height(), 60);
}

TEST(CommonProgressDialogTest, CancelButtonEmitsOnceAndExecAccepts)
{
    kitdialog::expectCancelButtonEmitsOnceAndExecAccepts<CommonProgressDialog>();
}

// Any close of the visible dialog abandons the job, once.
TEST(CommonProgressDialogTest, EveryCloseOfTheVisibleDialogCancelsOnce)
{
    using Close = void (*)(CommonProgressDialog *);
    const Close closes[] = {
        [](CommonProgressDialog *d) { d->close(); },
        [](CommonProgressDialog *d) { d->reject(); },
        [](CommonProgressDialog *d) { d->silentClose(); },
        [](CommonProgressDialog *d) {
            ASSERT_EQ(Navigator::instance()->widgets().value(0).data(), d);
            Navigator::instance()->closeAllWindows();
        },
    };
    for (const Close &close : closes) {
        ProgressFixture f;
        QSignalSpy cancel(f.dialog.data(), &CommonProgressDialog::cancelClicked);
        ASSERT_TRUE(f.showAndWait());
        close(f.dialog);
        EXPECT_EQ(cancel.count(), 1);
        EXPECT_TRUE(f.waitDeleted());
    }
}

TEST(CommonProgressDialogTest, AcceptThenCloseFinishesWithoutCancel)
{
    ProgressFixture f;
    QSignalSpy cancel(f.dialog.data(), &CommonProgressDialog::cancelClicked);
    ASSERT_TRUE(f.showAndWait());
    f.dialog->accept();
    f.dialog->close();
    EXPECT_EQ(cancel.count(), 0);
    EXPECT_TRUE(f.waitDeleted());
}

TEST(CommonProgressDialogTest, EscapeDoesNothing)
{
    ProgressFixture f;
    QSignalSpy cancel(f.dialog.data(), &CommonProgressDialog::cancelClicked);
    ASSERT_TRUE(f.showAndWait());
    QTest::keyClick(f.dialog.data(), Qt::Key_Escape);
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(cancel.count(), 0);
}

TEST(CommonProgressDialogTest, OpenStaysApplicationModal)
{
    ProgressFixture f;
    f.dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.dialog.data()));
    EXPECT_EQ(f.dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), f.dialog.data());
}

TEST(CommonProgressDialogTest, TopBarDragsTheDialog)
{
    ProgressFixture f;
    EXPECT_TRUE(kitdialog::topBarDragMovesDialog(f.dialog, 25, 35));
}

TEST(CommonProgressDialogDprTest, ShowsTheKitCursorAtItsRatio)
{
    ProgressFixture f;
    ASSERT_TRUE(f.showAndWait());
    EXPECT_EQ(f.dialog->cursor().shape(), Qt::BitmapCursor);
    kitdialog::expectKitCursorAfterRatioChange(f.dialog);
}

} // namespace
