// The floating task alerts: the count text that follows the task UI manager, the centring at
// the top margin in the parent, and the event filter that re-places without consuming.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/Alert/AiPluginTaskAlertWidget.h"
#include "Feature/AiPluginTask/UI/Alert/AiSynthesisTaskAlertWidget.h"

namespace {

// Tail of the count line. The tests put the counts and one space before it, so a waiting row on
// its own reads "0/1 " plus this text.
const QString kRunningText = QStringLiteral("个任务进行中...");

// Removes every row the test left with the manager.
void clearManager()
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    // Rows are deleted one at a time by the pair of group type and task id. Both are read into the
    // argument before the call, so the operation is not needed once its deletion has begun.
    for (AiPluginTaskUIGroup *group : manager->getGroupList()) {
        for (AiPluginTaskUIOperation *operation : group->getOperationList())
            manager->deleteOperation({operation->groupType(), operation->taskId()});
    }
}

// Tries one alert's object name and then the other's, so the same helper serves both alert
// classes. The result is null when neither name is found.
QLabel *titleOf(QWidget *alert)
{
    return alert->findChild<QLabel *>(QStringLiteral("aptawTitleLbl"))
        ? alert->findChild<QLabel *>(QStringLiteral("aptawTitleLbl"))
        : alert->findChild<QLabel *>(QStringLiteral("astawTitleLbl"));
}

// Callers dereference the result without a check, so the two object names here must stay in step
// with the widgets.
QPushButton *buttonOf(QWidget *alert)
{
    return alert->findChild<QPushButton *>(QStringLiteral("aptawClickBtn"))
        ? alert->findChild<QPushButton *>(QStringLiteral("aptawClickBtn"))
        : alert->findChild<QPushButton *>(QStringLiteral("astawClickBtn"));
}

// The card inside the alert; the size checks compare its width and height with those of the whole
// widget.
QFrame *frameOf(QWidget *alert)
{
    return alert->findChild<QFrame *>(QStringLiteral("aptawFrame"))
        ? alert->findChild<QFrame *>(QStringLiteral("aptawFrame"))
        : alert->findChild<QFrame *>(QStringLiteral("astawFrame"));
}

// Answers the count text with the number the translation is chosen by, so a test sees that the
// whole line is one text and which count picks its plural form.
class CountTranslator : public QTranslator
{
public:
    // Constructing the object is enough to put it in force, and it stays so for its scope. It must
    // therefore exist before the widget whose text is to be translated.
    CountTranslator() { QCoreApplication::installTranslator(this); }
    ~CountTranslator() override { QCoreApplication::removeTranslator(this); }

    // A QTranslator with no loaded file counts as empty, and installTranslator then sends no
    // LanguageChange event. Answering false makes this one count as a real translation.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int n) const override
    {
        // A null string makes Qt go on to the next translator and finally to the source text, so
        // every text but the count line stays as it was.
        if (qstrcmp(context, "AiPluginTaskAlertWidget") != 0
            || qstrcmp(source, "%1/%2 个任务进行中...") != 0)
            return {};
        // The %1 and %2 places are left for the widget to fill; only n is written in here. A
        // lookup made without a count would show as "form -1".
        return QStringLiteral("%1 of %2 tasks (form ") + QString::number(n) + QLatin1Char(')');
    }
};

class TaskAlertWidgetTest : public ::testing::Test
{
protected:
    // Rows other suites left would change the counts.
    void SetUp() override { clearManager(); }
    // The manager is shared by the whole test program, so rows made here would otherwise reach the
    // tests that run later.
    void TearDown() override { clearManager(); }
};

} // namespace

TEST_F(TaskAlertWidgetTest, FollowsTheManagersCounts)
{
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    AiPluginTaskUIOperation *first = manager->addOperation(AiPluginTaskUI::TempoDetect);
    ASSERT_NE(first, nullptr);
    // A waiting row counts towards the total but not as running, hence "0/1" below.
    first->setStatus(AiPluginTaskUI::Waiting);

    // Built after the row exists, so the first text has to come from the manager's present state
    // and not from a later signal.
    AiPluginTaskAlertWidget alert;
    QLabel *title = titleOf(&alert);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("0/1 ") + kRunningText);
    EXPECT_EQ(buttonOf(&alert)->text(), QStringLiteral("查看"));

    // From here on the alert itself is not touched: a status change, an added row and a deleted
    // row must each refresh the title.
    first->setStatus(AiPluginTaskUI::Running);
    EXPECT_EQ(title->text(), QStringLiteral("1/1 ") + kRunningText);
    AiPluginTaskUIOperation *second = manager->addOperation(AiPluginTaskUI::AcapellaConvert);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("1/2 ") + kRunningText);
    // The row that goes is the running one, so both numbers fall, from 1/2 to 0/1.
    manager->deleteOperation({first->groupType(), first->taskId()});
    EXPECT_EQ(title->text(), QStringLiteral("0/1 ") + kRunningText);
}

// The widget is the card plus its 18-pixel surround, whatever the text's width.
TEST_F(TaskAlertWidgetTest, FitsItsTextPlusTheSurround)
{
    QWidget parent;
    parent.resize(800, 600);
    // Made with new and never deleted here, because the parent widget owns it and deletes it.
    auto &alert = *new AiSynthesisTaskAlertWidget(&parent);
    parent.show();
    alert.makeDisplayContent(QStringLiteral("参数加载中..."), QStringLiteral("取消渲染"));
    EXPECT_EQ(titleOf(&alert)->text(), QStringLiteral("参数加载中..."));
    EXPECT_EQ(buttonOf(&alert)->text(), QStringLiteral("取消渲染"));
    const int shortWidth = alert.width();
    // 36 is the 18-pixel surround counted on both sides.
    EXPECT_EQ(alert.width(), frameOf(&alert)->width() + 36);
    EXPECT_EQ(alert.height(), frameOf(&alert)->height() + 36);

    const QString longTitle = QStringLiteral("AI渲染中...AI渲染中...AI渲染中...");
    alert.makeDisplayContent(longTitle, QStringLiteral("取消渲染"));
    // Lets pending layout work finish before the widths are measured again.
    QCoreApplication::processEvents();
    QLabel *title = titleOf(&alert);
    EXPECT_GT(alert.width(), shortWidth);
    // The label may be wider than its text but not narrower, or the long title would be cut off.
    EXPECT_GE(title->width(), QFontMetrics(title->font()).horizontalAdvance(longTitle));
    EXPECT_EQ(alert.width(), frameOf(&alert)->width() + 36);
}

TEST_F(TaskAlertWidgetTest, ButtonsEmitTheirSignals)
{
    AiPluginTaskAlertWidget task;
    QSignalSpy show(&task, &AiPluginTaskAlertWidget::onShowDialogClicked);
    // click() works on a widget that was never shown; the button only has to be enabled.
    buttonOf(&task)->click();
    EXPECT_EQ(show.count(), 1);

    AiSynthesisTaskAlertWidget synthesis;
    QSignalSpy cancel(&synthesis, &AiSynthesisTaskAlertWidget::clickedCacel);
    buttonOf(&synthesis)->click();
    EXPECT_EQ(cancel.count(), 1);
}

namespace {

// One width pairing and the x it must give.
struct PlacementCase
{
    int parentWidth;
    int alertWidth;
    int expectedX; // (parent - alert) / 2, rounded toward zero
};

// Does not clear the manager: the widths are set by hand, so the count text has no say in the
// result.
class TaskAlertPlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

// Both alerts, shown in a shown parent, moved by setTopMargin.
void checkPlacement(
    QWidget *alert, const std::function<void(int)> &setTopMargin, const PlacementCase &c)
{
    QWidget parent;
    parent.resize(c.parentWidth, 600);
    alert->setParent(&parent);
    parent.show();
    // Changing the parent hides a widget, so it has to be shown again even though the parent is
    // visible.
    alert->show();
    // Resized after showing and before the margin is set, so the centring is worked out from
    // exactly this width.
    alert->resize(c.alertWidth, 78);
    setTopMargin(131);
    EXPECT_EQ(alert->pos(), QPoint(c.expectedX, 131)) << alert->metaObject()->className();
    // The alert lives on the caller's stack. Left as a child, it would be deleted by the parent's
    // destructor at the end of this function.
    alert->setParent(nullptr);
}

} // namespace

TEST_P(TaskAlertPlacementTest, CentresAtTheTopMargin)
{
    AiPluginTaskAlertWidget task;
    // checkPlacement knows the alert only as a QWidget, so the setter of the concrete class is
    // handed over as a callable.
    checkPlacement(
        &task, [&task](int m) { task.setTopMargin(m); }, GetParam());
    AiSynthesisTaskAlertWidget synthesis;
    checkPlacement(
        &synthesis, [&synthesis](int m) { synthesis.setTopMargin(m); }, GetParam());
}

// 1000 and 301 leave 699, whose half is cut to 349. 300 and 303 leave -3, which gives -1; rounding
// down would give -2, so this case pins the rounding for an alert wider than its parent.
INSTANTIATE_TEST_SUITE_P(Widths, TaskAlertPlacementTest,
    ::testing::Values(PlacementCase {1000, 301, 349}, PlacementCase {1000, 300, 350},
        PlacementCase {300, 303, -1}, PlacementCase {400, 400, 0}));

TEST_F(TaskAlertWidgetTest, WithoutParentKeepsTheMarginAndMovesAtTheFirstEventAfterParenting)
{
    AiPluginTaskAlertWidget alert;
    EXPECT_EQ(alert.topMargin(), 20);
    // An arbitrary place that shows whether setTopMargin moved the alert; with no parent there is
    // nothing to centre in, and only the margin is stored.
    alert.move(5, 7);
    alert.setTopMargin(148);
    EXPECT_EQ(alert.topMargin(), 148);
    EXPECT_EQ(alert.pos(), QPoint(5, 7));

    QWidget parent;
    parent.resize(800, 600);
    alert.setParent(&parent);
    // Qt attaches no meaning to a User event, so it serves as a neutral event to run through the
    // alert's filter.
    QEvent nudge(QEvent::User);
    QCoreApplication::sendEvent(&alert, &nudge);
    EXPECT_EQ(alert.pos(), QPoint((800 - alert.width()) / 2, 148));
    // Detached before the parent is destroyed, because the alert is a local object.
    alert.setParent(nullptr);
}

TEST_F(TaskAlertWidgetTest, HiddenSynthesisAlertMovesOnlyOnceShown)
{
    QWidget parent;
    parent.resize(800, 600);
    auto *alert = new AiSynthesisTaskAlertWidget(&parent);
    alert->makeDisplayContent(QStringLiteral("AI渲染中..."), QStringLiteral("取消渲染"));
    parent.show();
    // Showing the parent also shows its children, so the alert has to be hidden explicitly.
    alert->hide();
    alert->move(1, 2);
    alert->setTopMargin(170);
    EXPECT_EQ(alert->pos(), QPoint(1, 2));
    // The margin of 170 set while hidden was kept, and showing applies it with no further call.
    alert->show();
    EXPECT_EQ(alert->pos(), QPoint((800 - alert->width()) / 2, 170));

    // A parent's resize takes effect with the alert's next event.
    parent.resize(1000, 600);
    QEvent nudge(QEvent::User);
    QCoreApplication::sendEvent(alert, &nudge);
    EXPECT_EQ(alert->pos(), QPoint((1000 - alert->width()) / 2, 170));
}

TEST_F(TaskAlertWidgetTest, SameMarginStillSignals)
{
    AiPluginTaskAlertWidget task;
    QSignalSpy taskSpy(&task, &AiPluginTaskAlertWidget::topMarginChanged);
    // 20 is already the default margin, so neither call changes the value, yet each must emit the
    // signal with it.
    task.setTopMargin(20);
    task.setTopMargin(20);
    ASSERT_EQ(taskSpy.count(), 2);
    EXPECT_EQ(taskSpy.at(1).at(0).toInt(), 20);

    AiSynthesisTaskAlertWidget synthesis;
    QSignalSpy synthesisSpy(&synthesis, &AiSynthesisTaskAlertWidget::topMarginChanged);
    // The synthesis alert's margin is reachable through the meta-object system too.
    ASSERT_TRUE(QMetaObject::invokeMethod(&synthesis, "setTopMargin", Q_ARG(int, 20)));
    synthesis.setTopMargin(20);
    // One signal comes from invokeMethod, which runs the method directly within the same thread,
    // and one from the plain call.
    EXPECT_EQ(synthesisSpy.count(), 2);
}

namespace {

// Records what reaches the widget's own event handler, behind its filter.
template <typename Alert>
class RecordingAlert : public Alert
{
public:
    QList<QEvent::Type> seen;

protected:
    // An event filter runs before event(), so an event the filter consumed would be missing from
    // the list.
    bool event(QEvent *event) override
    {
        seen.append(event->type());
        // Hands the event on, so the alert behaves as it would without the recording.
        return Alert::event(event);
    }
};

template <typename Alert>
void expectEventsPassUnfiltered()
{
    QWidget parent;
    parent.resize(640, 480);
    RecordingAlert<Alert> alert;
    alert.setParent(&parent);
    parent.show();
    alert.show();
    // Drops what parenting and showing produced, so the checks below see events from this point
    // on.
    alert.seen.clear();
    for (QEvent::Type type : {QEvent::User, QEvent::Enter, QEvent::Leave}) {
        QEvent event(type);
        QCoreApplication::sendEvent(&alert, &event);
    }
    // The point (2, 2) lies in the 18-pixel surround, clear of the card. One click has to arrive
    // as both a press and a release.
    QTest::mouseClick(&alert, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(alert.seen.contains(QEvent::User));
    EXPECT_TRUE(alert.seen.contains(QEvent::Enter));
    EXPECT_TRUE(alert.seen.contains(QEvent::Leave));
    EXPECT_TRUE(alert.seen.contains(QEvent::MouseButtonPress));
    EXPECT_TRUE(alert.seen.contains(QEvent::MouseButtonRelease));
    alert.setParent(nullptr);
}

} // namespace

TEST_F(TaskAlertWidgetTest, EveryEventPassesOnUnfiltered)
{
    expectEventsPassUnfiltered<AiPluginTaskAlertWidget>();
    expectEventsPassUnfiltered<AiSynthesisTaskAlertWidget>();
}

// The buttons' styles as the forms give them; the synthesis alert's padding lines are comments.
TEST_F(TaskAlertWidgetTest, ButtonStylesAreTheFormsOwn)
{
    // Shared by the normal and the pressed rule of both buttons. The sheets are compared as exact
    // text, so line breaks and spaces count too.
    const QString body
        = QStringLiteral("font-style: normal;\nbackground:transparent;\nborder:none;\n"
                         "font-weight: 400;\nfont-size: 13px;\nline-height: 16px;\n");
    const QString taskSpacing
        = QStringLiteral("padding: 0px 0px 0px 0px;\nmargin: 0px 0px 0px 0px;\n");
    AiPluginTaskAlertWidget task;
    EXPECT_EQ(buttonOf(&task)->styleSheet(),
        QStringLiteral("#aptawClickBtn{\n") + taskSpacing + body
            + QStringLiteral("color: #9087F6;\n}\n\n#aptawClickBtn:pressed{\n") + taskSpacing + body
            + QStringLiteral("color: rgba(144, 135, 246, 0.5);\n}"));
    AiSynthesisTaskAlertWidget synthesis;
    EXPECT_EQ(buttonOf(&synthesis)->styleSheet(),
        QStringLiteral("#astawClickBtn{\n/*padding: 0px 0px 4px 0px;\nmargin: 0px 0px 0px 0px;*/\n")
            + body
            + QStringLiteral("color: #9087F6;\n}\n\n#astawClickBtn:pressed{\n/*\npadding: 0px 0px "
                             "4px 0px;\nmargin: 0px 0px 0px 0px;*/\n")
            + body + QStringLiteral("color: rgba(144, 135, 246, 0.5);\n}"));
    EXPECT_EQ(buttonOf(&task)->height(), 16);
}

TEST_F(TaskAlertWidgetTest, CountLineIsOneTextWhosePluralFollowsTheTotal)
{
    const CountTranslator translator;
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    AiPluginTaskUIOperation *first = manager->addOperation(AiPluginTaskUI::TempoDetect);
    ASSERT_NE(first, nullptr);
    first->setStatus(AiPluginTaskUI::Running);
    manager->addOperation(AiPluginTaskUI::AcapellaConvert)->setStatus(AiPluginTaskUI::Waiting);

    AiPluginTaskAlertWidget alert;
    // One task runs out of two. "form 2" shows that the total was passed as the plural count; the
    // running count would give "form 1".
    EXPECT_EQ(titleOf(&alert)->text(), QStringLiteral("1 of 2 tasks (form 2)"));
}
