/*
 * Checks the alert that asks whether to switch the output device after the device list changed:
 * which device it preselects, that its texts are set once, and how its two buttons end it. The
 * tests first script the offered devices, then call updateDeviceList() to bring them into the
 * dialog, and show it before they touch labels or buttons. A closed dialog is destroyed by a
 * deferred delete, so the tests hold it in a QPointer and flush those deletes before they check
 * that it is gone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include "../SettingsTestSupport.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Feature/Settings/AudioDeviceChangedDialog/AudioDeviceChangedDialog.h"

namespace {

using settings_test::offerOutputs;

class AudioDeviceChangedDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog = new AudioDeviceChangedDialog; }
    // A dialog that was closed and destroyed during the test has turned the QPointer null, and
    // deleting null does nothing, so there is no second delete.
    void TearDown() override { delete m_dialog.data(); }

    // Null when no child has that name. The tests use the result unchecked, so they call this
    // after show().
    QLabel *label(const char *name) const { return m_dialog->findChild<QLabel *>(name); }
    CommonButton *button(const char *name) const
    {
        return m_dialog->findChild<CommonButton *>(name);
    }

    QPointer<AudioDeviceChangedDialog> m_dialog;
};

} // namespace

TEST_F(AudioDeviceChangedDialogTest, PreselectsTheFirstNewDeviceOrTheCurrentOne)
{
    // The current device counts only when the set of new ones is empty. With "gone" as the new one
    // and B as the current one, the choice falls to A, the first in the list, not back to B. "c"
    // does not match "C" and ends the same way.
    const struct
    {
        const char *name;
        QSet<QString> newDevices;
        std::string current;
        QString preselected;
    } cases[] = {
        {"one new", {QStringLiteral("C")}, "A", QStringLiteral("C")},
        {"none new: current", {}, "B", QStringLiteral("B")},
        {"new one not listed: first", {QStringLiteral("gone")}, "B", QStringLiteral("A")},
        {"case matters", {QStringLiteral("c")}, "B", QStringLiteral("A")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The devices must be offered before the update, which takes the list from them. The
        // dialog is the same for all rows, so each update also has to replace the list and choice
        // of the row before.
        offerOutputs({"A", "B", "C"}, c.current);
        m_dialog->updateDeviceList(c.newDevices);
        EXPECT_EQ(m_dialog->deviceList(), (QList<QString> {"A", "B", "C"}));
        EXPECT_EQ(m_dialog->currentDevice(), c.preselected);
    }

    // Two at once: the set's own first.
    const QSet<QString> two {QStringLiteral("B"), QStringLiteral("C")};
    offerOutputs({"A", "B", "C"}, "A");
    m_dialog->updateDeviceList(two);
    // The order within a QSet is unspecified and can change from run to run, so the expected name
    // is read from the very set that was passed in, not written out.
    EXPECT_EQ(m_dialog->currentDevice(), *two.constBegin());
}

TEST_F(AudioDeviceChangedDialogTest, ContentIsMadeOnceAtTheFirstShow)
{
    QSignalSpy titles(m_dialog.data(), &AudioDeviceChangedDialog::titleChanged);
    offerOutputs({"A", "B"}, "A");
    m_dialog->updateDeviceList({QStringLiteral("B")});
    m_dialog->show();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->icon(), QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    EXPECT_EQ(label("titleLbl")->text(), QStringLiteral("检测到系统中输出设备列表有变化，"));
    EXPECT_EQ(label("messageLbl")->text(), QStringLiteral("是否要切换输出设备？"));
    EXPECT_EQ(label("comboLbl")->text(), QStringLiteral("输出设备："));
    EXPECT_EQ(button("cancelBtn")->title(), QStringLiteral("取消"));
    EXPECT_EQ(button("confirmBtn")->title(), QStringLiteral("确定"));
    EXPECT_EQ(titles.count(), 1);

    // Refreshed while open: a new list, the same texts.
    offerOutputs({"A", "B", "C"}, "A");
    m_dialog->updateDeviceList({QStringLiteral("C")});
    m_dialog->show();
    EXPECT_EQ(m_dialog->currentDevice(), QStringLiteral("C"));
    EXPECT_EQ(titles.count(), 1);
    // Setting the title it already has must not signal, so the count stays at the one from the
    // first show.
    m_dialog->setTitle(m_dialog->title());
    EXPECT_EQ(titles.count(), 1) << "an unchanged title signalled";
}

TEST_F(AudioDeviceChangedDialogTest, CancelClosesSilentlyConfirmReportsFirst)
{
    offerOutputs({"A", "B"}, "A");
    m_dialog->updateDeviceList({QStringLiteral("B")});
    m_dialog->show();
    QSignalSpy confirmed(m_dialog.data(), &AudioDeviceChangedDialog::outputDeviceConfirmed);
    // Reported while the dialog is still there, before the close.
    bool shownAtReport = false;
    // The lambda runs inside the signal, while click() is still at work. Looking at the dialog
    // after click() would be too late to tell the order of report and close.
    QObject::connect(m_dialog.data(), &AudioDeviceChangedDialog::outputDeviceConfirmed,
        m_dialog.data(), [this, &shownAtReport] { shownAtReport = m_dialog->isVisible(); });

    // sendEvent() delivers the key before it returns, so the dialog's reaction can be checked
    // right away.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_dialog.data(), &escape);
    EXPECT_TRUE(m_dialog->isVisible()) << "Escape closed the alert";

    button("confirmBtn")->click();
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QStringLiteral("B"));
    EXPECT_TRUE(shownAtReport);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_dialog.isNull()) << "closing kept the alert";

    // The first dialog is gone, so the cancel case needs a new one. It gets no device list, as
    // cancelling reports no device.
    m_dialog = new AudioDeviceChangedDialog;
    m_dialog->show();
    QSignalSpy none(m_dialog.data(), &AudioDeviceChangedDialog::outputDeviceConfirmed);
    button("cancelBtn")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_dialog.isNull());
    EXPECT_EQ(none.count(), 0);
}

TEST_F(AudioDeviceChangedDialogTest, AnEmptyListConfirmsAnEmptyName)
{
    offerOutputs({}, "");
    m_dialog->updateDeviceList({});
    m_dialog->show();
    QSignalSpy confirmed(m_dialog.data(), &AudioDeviceChangedDialog::outputDeviceConfirmed);
    button("confirmBtn")->click();
    ASSERT_EQ(confirmed.count(), 1);
    // Whoever receives the signal must expect an empty name: confirming without any device still
    // reports once. QString treats null and empty as equal, so either form passes.
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QString());
}
