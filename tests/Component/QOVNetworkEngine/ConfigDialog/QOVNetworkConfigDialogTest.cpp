/*
 * Tests the dialog that switches the server type, using the real engine singleton and real mouse
 * clicks. Each case puts the engine into a start type, opens the dialog, and compares the engine,
 * the stored setting and the emitted signals with a table row. Because the engine is shared by the
 * whole process, the fixture resets it after each test. Dialogs that finish are expected to delete
 * themselves, so the tests follow them through guarded pointers; those that are merely inspected
 * are deleted by a small owner struct.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include "Base/Core/Network/ServerEndpoints.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogDriver.h"
#include "Component/QOVNetworkEngine/ConfigDialog/QOVNetworkConfigDialog.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using ServerType = QOVNetworkEngine::ServerType;

class QOVNetworkConfigDialogTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, so TearDown must cope with an
        // engine that was never fetched.
        ASSERT_TRUE(m_home.isValid());
        m_engine = QOVNetworkEngine::instance();
        ASSERT_NE(m_engine, nullptr);
    }

    void TearDown() override
    {
        // The engine outlives the test; later suites expect the start-up type.
        if (m_engine)
            m_engine->setServerType(QOVNetworkEngine::Online);
    }

    // Reads the name back from the settings file instead of asking the engine, so a type that
    // changed only in memory would be noticed.
    static QString storedName()
    {
        return UserDefaults::getString(QOVNetworkEngine::settingsFilePath(),
            QStringLiteral("network_group"), QStringLiteral("network_key"));
    }

    // Not owned. Stays null when SetUp stops early, which is why TearDown checks it.
    QPointer<QOVNetworkEngine> m_engine;
};

// Deletes the dialog at the end of a test that does not finish it.
struct OwnedDialog
{
    OwnedDialog()
        : dialog(new QOVNetworkConfigDialog)
    { }
    // The guarded pointer turns null if the dialog has already deleted itself, and deleting null
    // does nothing.
    ~OwnedDialog() { delete dialog.data(); }

    // Returns null when no child has both this type and this object name.
    template <typename T>
    T *child(const char *name) const
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }

    bool showAndWait()
    {
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.data());
    }

    QPointer<QOVNetworkConfigDialog> dialog;
};

TEST_F(QOVNetworkConfigDialogTest, OpensOnTheEngineTypeAmongTheThreeTypes)
{
    const struct
    {
        ServerType type;
        int index;
        const char *text;
    } cases[] = {{QOVNetworkEngine::Online, 0, "Online"}, {QOVNetworkEngine::Test, 1, "Test"},
        {QOVNetworkEngine::Develop, 2, "Develop"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The type is set before the dialog is built because the checks below read the combo box
        // without ever showing the dialog.
        m_engine->setServerType(c.type);
        OwnedDialog f;
        auto *combo = f.child<CommonComboBox>("combobox");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), c.index);
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.text));
        EXPECT_EQ(combo->size(), QSize(224, 32));
    }
}

// Confirm applies the picked type and cancel drops it. Picking row 2 from Online and then
// cancelling must leave Online in the engine and in the settings, with no serverTypeChanged. A
// confirm that ends on the current type still closes the dialog as accepted, but reports changed =
// false and does not set the type again.
TEST_F(QOVNetworkConfigDialogTest, ConfirmOrCancelDecidesTheEngineType)
{
    const struct
    {
        const char *name;
        ServerType start;
        int row; // -1: no pick
        const char *button;
        ServerType end;
        const char *stored;
        int confirmClicked;
        bool changed;
        int cancelClicked;
        int typeSignals; // serverTypeChanged: setServerType ran
    } cases[] = {
        {"Online to Test", QOVNetworkEngine::Online, 1, "confirmBtn", QOVNetworkEngine::Test,
            "Test", 1, true, 0, 1},
        {"Develop back to Online", QOVNetworkEngine::Develop, 0, "confirmBtn",
            QOVNetworkEngine::Online, "Online", 1, true, 0, 1},
        {"confirm without a pick", QOVNetworkEngine::Online, -1, "confirmBtn",
            QOVNetworkEngine::Online, "Online", 1, false, 0, 0},
        {"the current type picked", QOVNetworkEngine::Test, 1, "confirmBtn", QOVNetworkEngine::Test,
            "Test", 1, false, 0, 0},
        {"cancel after a pick", QOVNetworkEngine::Online, 2, "cancelBtn", QOVNetworkEngine::Online,
            "Online", 0, false, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_engine->setServerType(c.start);
        // Attached after the start type is set, so the setup's own change is not counted.
        QSignalSpy typeChanged(m_engine.data(), &QOVNetworkEngine::serverTypeChanged);

        // Built with new and not deleted here, because showPickAndPress takes ownership.
        const configdialog::Outcome out
            = configdialog::showPickAndPress(new QOVNetworkConfigDialog, c.row, c.button);

        EXPECT_EQ(m_engine->serverType(), c.end);
        EXPECT_EQ(storedName(), QString::fromLatin1(c.stored));
        // The next request goes to the chosen server.
        EXPECT_EQ(m_engine->getCurrentServerURL(), ServerEndpoints::apiBaseUrl(c.end));
        EXPECT_EQ(typeChanged.count(), c.typeSignals);
        configdialog::expectClosedBy(out, c.confirmClicked, c.changed, c.cancelClicked);
    }
}

// exec() blocks in its own event loop, so the click has to be queued beforehand as a timer that
// fires inside that loop.
TEST_F(QOVNetworkConfigDialogTest, ExecReturnsTheButtonsVerdict)
{
    const struct
    {
        const char *button;
        int result;
    } cases[] = {{"confirmBtn", QDialog::Accepted}, {"cancelBtn", QDialog::Rejected}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        auto *dialog = new QOVNetworkConfigDialog;
        QPointer<QOVNetworkConfigDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [dialog, &c]() {
            QTest::mouseClick(
                dialog->findChild<CommonButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        });
        // A click that never lands must not hang the run.
        QTimer::singleShot(5000, dialog, [dialog]() {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        });
        EXPECT_EQ(dialog->exec(), c.result);
        // The dialog is expected to delete itself after exec() too, although the test never calls
        // close() or delete.
        EXPECT_TRUE(qovtest::waitUntil([&guard]() { return guard.isNull(); }));
    }
}

// Both handlers delete the dialog while it is still emitting the signal, so the dialog's click
// code must not touch its members once the emit returns.
TEST_F(QOVNetworkConfigDialogTest, AHandlerThatDeletesTheDialogIsSafe)
{
    for (const char *button : {"confirmBtn", "cancelBtn"}) {
        SCOPED_TRACE(button);
        auto *dialog = new QOVNetworkConfigDialog;
        QPointer<QOVNetworkConfigDialog> guard(dialog);
        QObject::connect(
            dialog, &QOVNetworkConfigDialog::confirmClicked, [dialog]() { delete dialog; });
        QObject::connect(
            dialog, &QOVNetworkConfigDialog::cancelClicked, [dialog]() { delete dialog; });
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(
            dialog->findChild<CommonButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        // The click is delivered synchronously, so the dialog must be gone already, with no
        // waiting.
        EXPECT_TRUE(guard.isNull());
        // Runs pending deferred deletions now, so that a leftover one for this dialog would
        // surface in this iteration and not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QOVNetworkConfigDialogTest, ShowsTheQuestionAndTheWindowSetUp)
{
    OwnedDialog f;
    QOVNetworkConfigDialog *d = f.dialog;
    EXPECT_EQ(d->objectName(), "QOVNetworkConfigDialog");
    EXPECT_TRUE(d->styleSheet().startsWith("#QOVNetworkConfigDialog {"));
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("提示"));
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(d->testAttribute(Qt::WA_TranslucentBackground));
    // The self-deletion the other tests wait for depends on this attribute.
    EXPECT_TRUE(d->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(d->routerToastEnabled());

    EXPECT_EQ(d->icon(), "://res/Base/UIkit/Common/Dialog/dialog_ask.svg");
    // A wrong resource path would still compare equal as a string; loading it shows that the file
    // exists and parses.
    EXPECT_TRUE(QSvgRenderer(d->icon()).isValid()) << "the icon is compiled in";
    EXPECT_EQ(d->iconSize(), QSize(46, 46));
    EXPECT_EQ(d->title(), QString::fromUtf8("是否切换应用服务环境"));
    EXPECT_EQ(d->comboTitle(), QString::fromUtf8("网络环境 :"));

    auto *cancel = f.child<CommonButton>("cancelBtn");
    auto *confirm = f.child<CommonButton>("confirmBtn");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(cancel->text(), QString::fromUtf8("取消"));
    EXPECT_EQ(cancel->style(), CommonButton::Secondary);
    EXPECT_EQ(confirm->text(), QString::fromUtf8("确认"));
    EXPECT_EQ(confirm->style(), CommonButton::Primary);

    // Visibility, sizes and positions mean something only after the dialog has been shown and laid
    // out.
    ASSERT_TRUE(f.showAndWait());
    EXPECT_TRUE(f.child<QFrame>("iconFrame")->isVisible());
    // The icon row is the icon height plus 14. The 46 high icon gives 60 here, and a 20 high one
    // gives 34 in the property test.
    EXPECT_EQ(f.child<QFrame>("iconFrame")->height(), 46 + 14);
    EXPECT_EQ(f.child<QLabel>("iconView")->size(), QSize(46, 46));
    EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), d->title());
    EXPECT_TRUE(f.child<QLabel>("titleLbl")->wordWrap());
    EXPECT_EQ(f.child<QLabel>("comboLbl")->text(), d->comboTitle());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(confirm->isVisible());
    EXPECT_LT(cancel->x(), confirm->x());

    // A window moved to a screen of another ratio gets the kit's cursor for it.
    d->setCursor(Qt::IBeamCursor);
    // The signal is emitted by hand, so no second screen is needed.
    emit d->dprChangeDetector()->devicePixelRatioChanged(d->devicePixelRatio(), d->screen());
    const QCursor expected
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, d);
    EXPECT_EQ(d->cursor().shape(), Qt::BitmapCursor);
    // Compared as images, since two pixmaps with equal content can be separate objects.
    EXPECT_EQ(d->cursor().pixmap().toImage(), expected.pixmap().toImage());
}

// Each case empties one text and fills the other two, so a row that hides for the wrong text is
// caught. The texts are set before showing because the form takes them over at the first show.
TEST_F(QOVNetworkConfigDialogTest, EmptyTextsSetBeforeTheFirstShowHideTheirRows)
{
    const struct
    {
        const char *name;
        QString icon;
        QString title;
        QString comboTitle;
        bool iconRow;
        bool titleShown;
        bool comboTitleShown;
    } cases[] = {
        {"no icon", QString(), QStringLiteral("t"), QStringLiteral("c"), false, true, true},
        {"no title", QStringLiteral(":/i.svg"), QString(), QStringLiteral("c"), true, false, true},
        {"no combo title", QStringLiteral(":/i.svg"), QStringLiteral("t"), QString(), true, true,
            false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDialog f;
        f.dialog->setIcon(c.icon);
        f.dialog->setTitle(c.title);
        f.dialog->setComboTitle(c.comboTitle);
        ASSERT_TRUE(f.showAndWait());
        EXPECT_EQ(f.child<QFrame>("iconFrame")->isVisible(), c.iconRow);
        EXPECT_EQ(f.child<QLabel>("titleLbl")->isVisible(), c.titleShown);
        EXPECT_EQ(f.child<QLabel>("comboLbl")->isVisible(), c.comboTitleShown);
        // The choice itself never hides.
        EXPECT_TRUE(f.child<CommonComboBox>("combobox")->isVisible());
    }
}

// Setters emit even when the value is unchanged, while the form copies the values once, at the
// first show. The title is set to "First" before it and "Second" after it: the signal count is 2
// and the property reads "Second", but the label still says "First".
TEST_F(QOVNetworkConfigDialogTest, PropertiesEmitOnEverySetButReachTheFormOnce)
{
    OwnedDialog f;
    QOVNetworkConfigDialog *d = f.dialog;
    // The spies come after construction, so values set by the constructor are not counted.
    QSignalSpy icon(d, &QOVNetworkConfigDialog::iconChanged);
    QSignalSpy iconSize(d, &QOVNetworkConfigDialog::iconSizeChanged);
    QSignalSpy title(d, &QOVNetworkConfigDialog::titleChanged);
    QSignalSpy comboTitle(d, &QOVNetworkConfigDialog::comboTitleChanged);
    d->setIconSize(QSize(30, 20));
    d->setTitle(QStringLiteral("First"));
    ASSERT_TRUE(f.showAndWait());
    EXPECT_EQ(f.child<QLabel>("iconView")->size(), QSize(30, 20));
    EXPECT_EQ(f.child<QFrame>("iconFrame")->height(), 34);

    // Sets the value it already has, which must still emit: the icon count goes from 0 to 1.
    d->setIcon(d->icon());
    d->setIconSize(QSize(30, 20));
    d->setTitle(QStringLiteral("Second"));
    d->setComboTitle(d->comboTitle());
    d->show();
    // QDialog::open() by itself makes a dialog window modal; the last check expects this one to
    // stay application modal.
    d->open();
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(iconSize.count(), 2);
    EXPECT_EQ(title.count(), 2);
    EXPECT_EQ(comboTitle.count(), 1);
    EXPECT_EQ(d->title(), "Second");
    EXPECT_EQ(f.child<QLabel>("titleLbl")->text(), "First");
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
}

} // namespace
