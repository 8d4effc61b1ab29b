#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/UrlCatcher.h"
#include "Component/Plugin/Analytics/VisualAnalytics.h"
#include "Component/Plugin/Analytics/VisualAnalyticsDialog.h"
#include "Component/Plugin/Analytics/VisualAnalyticsToast.h"
#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "support/FileStat.h"
#include "support/QtWaiters.h"
#include "support/ScopedUmask.h"
#include "support/TempHome.h"

namespace {

QList<VisualAnalyticsToast *> visibleToasts()
{
    QList<VisualAnalyticsToast *> toasts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *toast = qobject_cast<VisualAnalyticsToast *>(widget); toast && toast->isVisible())
            toasts << toast;
    }
    return toasts;
}

VisualAnalyticsDialog *visibleDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<VisualAnalyticsDialog *>(widget);
            dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QString cell(VisualAnalyticsToast *toast, int row, int column)
{
    const QTableWidgetItem *item = toast->findChild<QTableWidget *>()->item(row, column);
    return item ? item->text() : QString();
}

QPushButton *button(QWidget *dialog, const QString &title)
{
    for (QPushButton *found : dialog->findChildren<QPushButton *>()) {
        if (found->text() == title)
            return found;
    }
    return nullptr;
}

class VisualAnalyticsTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        m_viewer.reset();
        qDeleteAll(visibleToasts());
    }

    QString recordPath() const { return m_home.dataFolder() + QStringLiteral("/records.txt"); }

    QString readRecordFile() const
    {
        QFile file(recordPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    VisualAnalytics &viewer()
    {
        if (!m_viewer) {
            QDir().mkpath(m_home.dataFolder());
            m_viewer = std::make_unique<VisualAnalytics>(recordPath());
        }
        return *m_viewer;
    }

    std::unique_ptr<VisualAnalytics> m_viewer;
};

TEST_F(VisualAnalyticsTest, RecordsAreReadableSortedAndReachTheFileWhenTheViewerGoes)
{
    viewer().enqueue(QStringLiteral("LaunchEnd"),
        {{QStringLiteral("zeta"), 1}, {QStringLiteral("alpha"), QStringLiteral("歌")}});
    viewer().enqueue(QStringLiteral("ExitApp"), {});
    EXPECT_FALSE(QFile::exists(recordPath())) << "written as a whole when the viewer goes";
    m_viewer.reset();

    EXPECT_EQ(readRecordFile(),
        QStringLiteral(
            "【Event Name】: LaunchEnd,\n【Properties】: {\n    alpha: 歌,\n    zeta: 1,\n}\n\n"
            "【Event Name】: ExitApp,\n【Properties】: {\n}\n\n"));
}

TEST_F(VisualAnalyticsTest, TheRecordFileIsOwnerOnly)
{
    const qovtest::ScopedUmask noMask(0);
    viewer().enqueue(QStringLiteral("LaunchEnd"), {});
    m_viewer.reset();
    ASSERT_TRUE(QFile::exists(recordPath()));
    EXPECT_EQ(qovtest::modeOf(recordPath()), 0600u);
}

TEST_F(VisualAnalyticsTest, AViewerThatRecordedNothingLeavesNoFile)
{
    viewer();
    m_viewer.reset();
    EXPECT_FALSE(QFile::exists(recordPath()));
}

TEST_F(VisualAnalyticsTest, TheToastSwitchIsOffUntilSwitchedOn)
{
    EXPECT_FALSE(viewer().getShowVisualAnalyticsToast());
    viewer().setShowVisualAnalyticsToast(true);
    EXPECT_TRUE(viewer().getShowVisualAnalyticsToast());
    const QString path = FileManager::getUserDefaultsFolderPath() + "/visual_analytics_ini";
    EXPECT_EQ(UserDefaults::getString(path, "visual_analytics_group", "show_toast_key"), "true");
    UserDefaults::setString(path, "visual_analytics_group", "show_toast_key", "TRUE");
    EXPECT_TRUE(viewer().getShowVisualAnalyticsToast());
    viewer().setShowVisualAnalyticsToast(false);
    EXPECT_FALSE(viewer().getShowVisualAnalyticsToast());
}

TEST_F(VisualAnalyticsTest, EventsWaitWhileToastsAreOffThenShowOneAfterAnother)
{
    viewer().enqueue(QStringLiteral("E1"), {});
    viewer().enqueue(QStringLiteral("E2"), {});
    viewer().enqueue(QStringLiteral("E3"), {});
    EXPECT_TRUE(visibleToasts().isEmpty());

    viewer().setShowVisualAnalyticsToast(true);
    viewer().enqueue(QStringLiteral("E4"), {});
    for (const QString expected : {"E1", "E2", "E3", "E4"}) {
        const QList<VisualAnalyticsToast *> toasts = visibleToasts();
        ASSERT_EQ(toasts.size(), 1) << expected.toStdString();
        EXPECT_EQ(cell(toasts[0], 0, 1), expected);
        // Let it go early rather than wait its 2.5 s.
        delete toasts[0];
    }
    EXPECT_TRUE(visibleToasts().isEmpty());
}

TEST_F(VisualAnalyticsTest, AToastListsTheEventAtTheTopRightOfTheScreen)
{
    EXPECT_EQ(VisualAnalyticsToast::toast(QString(), {}, 2500), nullptr);

    QPointer<VisualAnalyticsToast> toast = VisualAnalyticsToast::toast(QStringLiteral("Synth"),
        {{QStringLiteral("b"), 2}, {QStringLiteral("a"), QStringLiteral("x")}}, 2500);
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->size(), QSize(288, 353));
    const QTableWidget *table = toast->findChild<QTableWidget *>();
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(cell(toast, 0, 0), "Event Name");
    EXPECT_EQ(cell(toast, 0, 1), "Synth");
    EXPECT_EQ(cell(toast, 1, 0), "a");
    EXPECT_EQ(cell(toast, 1, 1), "x");
    EXPECT_EQ(cell(toast, 2, 0), "b");
    EXPECT_EQ(cell(toast, 2, 1), "2");
    ASSERT_NE(toast->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>()->text(), QStringLiteral("鼠标悬停以暂停"));

    const QRect available = toast->screen()->availableGeometry();
    const QPoint expected(available.x() + available.width() - 288 - 10, available.top() + 46);
    EXPECT_TRUE(qovtest::waitUntil([&] { return toast && toast->pos() == expected; }, 2000))
        << "ends its drop-in at the top right";
    delete toast;

    QPointer<VisualAnalyticsToast> empty
        = VisualAnalyticsToast::toast(QStringLiteral("E"), {}, 2500);
    EXPECT_EQ(empty->findChild<QTableWidget *>()->rowCount(), 1);
    delete empty;
}

TEST_F(VisualAnalyticsTest, AShortToastStillStaysOneAndAHalfSeconds)
{
    QPointer<VisualAnalyticsToast> toast
        = VisualAnalyticsToast::toast(QStringLiteral("E"), {}, 800);
    ASSERT_TRUE(toast);
    const QTimer *hide = toast->findChild<QTimer *>();
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->isSingleShot());
    EXPECT_EQ(hide->interval(), 900) << "1500 ms in all, 600 of them dropping in";
    EXPECT_TRUE(qovtest::waitUntil([&] { return toast.isNull(); }, 5000));

    QPointer<VisualAnalyticsToast> longer
        = VisualAnalyticsToast::toast(QStringLiteral("E"), {}, 2500);
    EXPECT_EQ(longer->findChild<QTimer *>()->interval(), 1900);
    delete longer;
}

TEST_F(VisualAnalyticsTest, TheMouseOverAToastHoldsItUntilItLeaves)
{
    QPointer<VisualAnalyticsToast> toast
        = VisualAnalyticsToast::toast(QStringLiteral("E"), {}, 800);
    ASSERT_TRUE(toast);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(toast, &enter);
    QTest::qWait(1300); // longer than the toast's whole time
    ASSERT_TRUE(toast) << "held while the mouse is over it";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toast, &leave);
    EXPECT_TRUE(qovtest::waitUntil([&] { return toast.isNull(); }, 3000));
}

TEST_F(VisualAnalyticsTest, TheDialogListsRecordsAcrossACloseAndAReopen)
{
    viewer().enqueue(QStringLiteral("E1"), {{QStringLiteral("k"), 1}});
    viewer().showVisualAnalyticsDialog();
    VisualAnalyticsDialog *dialog = visibleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("可视化埋点"));
    EXPECT_EQ(dialog->size(), QSize(483, 283));
    ASSERT_NE(dialog->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>()->text(), recordPath());

    const QString r1 = QStringLiteral("【Event Name】: E1,\n【Properties】: {\n    k: 1,\n}\n");
    const QString r2 = QStringLiteral("【Event Name】: E2,\n【Properties】: {\n}\n");
    const QString r3 = QStringLiteral("【Event Name】: E3,\n【Properties】: {\n}\n");
    EXPECT_EQ(dialog->getEventText(), r1);
    viewer().enqueue(QStringLiteral("E2"), {});
    EXPECT_EQ(dialog->getEventText(), r1 + "\n" + r2) << "records stand one empty line apart";

    QPointer<VisualAnalyticsDialog> closed = dialog;
    dialog->close();
    EXPECT_TRUE(qovtest::waitUntil([&] { return closed.isNull(); }));
    viewer().enqueue(QStringLiteral("E3"), {});
    viewer().showVisualAnalyticsDialog();
    dialog = visibleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getEventText(), r1 + "\n" + r2 + "\n" + r3);

    button(dialog, QStringLiteral("Clear"))->click();
    EXPECT_TRUE(dialog->getEventText().isEmpty());
    m_viewer.reset();
    EXPECT_TRUE(readRecordFile().contains(QStringLiteral("E3"))) << "Clear leaves the file alone";
}

TEST_F(VisualAnalyticsTest, TheDialogSwitchesToastsAndOpensTheRecordFolder)
{
    viewer().setShowVisualAnalyticsToast(true);
    viewer().showVisualAnalyticsDialog();
    VisualAnalyticsDialog *dialog = visibleDialog();
    ASSERT_NE(dialog, nullptr);
    QPushButton *toastSwitch = button(dialog, QStringLiteral("埋点toast"));
    ASSERT_NE(toastSwitch, nullptr);
    EXPECT_TRUE(toastSwitch->isCheckable());
    EXPECT_TRUE(toastSwitch->isChecked()) << "shows the stored switch";
    EXPECT_EQ(toastSwitch->size(), QSize(80, 32));

    QSignalSpy switched(dialog, &VisualAnalyticsDialog::toastSwitched);
    QTest::mouseClick(toastSwitch, Qt::LeftButton);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched[0][0].toBool(), false);
    EXPECT_FALSE(viewer().getShowVisualAnalyticsToast());

    // Catch the folder URL instead of launching a file manager.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    button(dialog, QStringLiteral("Open Path"))->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, QList<QUrl> {QUrl::fromLocalFile(m_home.dataFolder())});
}

TEST_F(VisualAnalyticsTest, TheViewersCaptionsAreTranslatedAndTheEventsAreNot)
{
    TaggingTranslator translator;
    QPointer<VisualAnalyticsToast> toast = VisualAnalyticsToast::toast(QStringLiteral("Synth"),
        {{QStringLiteral("fail_reason"), QStringLiteral("合成失败")}}, 2500);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->findChild<QLabel *>()->text(),
        TaggingTranslator::tagged("VisualAnalyticsToast", "鼠标悬停以暂停"));
    EXPECT_EQ(cell(toast, 1, 1), QStringLiteral("合成失败"));
    delete toast;

    viewer().showVisualAnalyticsDialog();
    VisualAnalyticsDialog *dialog = visibleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(
        dialog->windowTitle(), TaggingTranslator::tagged("VisualAnalyticsDialog", "可视化埋点"));
    EXPECT_NE(
        button(dialog, TaggingTranslator::tagged("VisualAnalyticsDialog", "埋点toast")), nullptr);
}

} // namespace
