/*
 * Builds real update dialogs, clicks them with synthetic mouse events and checks layout, closing
 * and link handling. Actions are added before show(), after which their buttons are found by the
 * names actionButton0, actionButton1 and so on. The dialogs live on the heap and delete themselves
 * after closing, so the tests watch them through a QPointer and wait for it to become null. A
 * permitted link in the notes travels from the label to UrlOpener, which the last test replaces
 * with a recorder.
 */
#include "Component/Plugin/Upgrade/UpgradeAlertDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Component/Plugin/Analytics/UrlCatcher.h"
#include "Component/Plugin/Upgrade/UpgradeAlertAction.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/QtWaiters.h"

namespace {

// The action has no parent here; the dialog it is added to destroys it along with itself.
UpgradeAlertAction *action(const QString &title, CommonAlertAction::Style style)
{
    auto *a = new UpgradeAlertAction;
    a->setTitle(title);
    a->setStyle(style);
    return a;
}

// Collects the buttons in the order of their actions and stops at the first missing index, so the
// names have to run from 0 without a gap.
QList<CommonButton *> buttons(UpgradeAlertDialog *dialog)
{
    QList<CommonButton *> found;
    for (int i = 0;; ++i) {
        auto *button = dialog->findChild<CommonButton *>(QStringLiteral("actionButton%1").arg(i));
        if (!button)
            return found;
        found.append(button);
    }
}

} // namespace

TEST(UpgradeAlertDialog, OneActionIsCentredAndTwoSitAtTheEnds)
{
    for (int count : {1, 2}) {
        auto *dialog = new UpgradeAlertDialog;
        QPointer<UpgradeAlertDialog> watch(dialog);
        dialog->setTitle(QStringLiteral("New version"));
        dialog->addAction(action(QStringLiteral("下次再说"), CommonAlertAction::Secondary));
        if (count == 2)
            dialog->addAction(action(QStringLiteral("立即更新"), CommonAlertAction::Primary));
        dialog->show();
        dialog->show(); // the row is built once
        const QList<CommonButton *> row = buttons(dialog);
        ASSERT_EQ(row.size(), count);
        QWidget *frame = dialog->findChild<QWidget *>(QStringLiteral("buttonFrame"));
        ASSERT_NE(frame, nullptr);
        const int left = row.first()->geometry().left();
        // right() of a QRect is left + width - 1, hence the extra 1. In a frame 300 wide, a button
        // 100 wide at x = 100 has right() 199, and 300 - 199 - 1 gives 100, equal to the left gap.
        const int right = frame->width() - row.last()->geometry().right() - 1;
        if (count == 1) {
            // An odd remainder cannot be split evenly, so the two gaps may differ by one pixel.
            EXPECT_LE(std::abs(left - right), 1) << "a single button is centred";
        } else {
            EXPECT_LE(left, 8 + 1);
            EXPECT_LE(right, 8 + 1);
            EXPECT_EQ(row.at(0)->title(), QStringLiteral("下次再说"));
            EXPECT_EQ(row.at(1)->title(), QStringLiteral("立即更新"));
        }
        dialog->close();
        // Deletion comes later, through the event loop; waiting keeps one round's dialog from
        // living into the next.
        qovtest::waitUntil([&] { return watch.isNull(); });
    }
}

TEST(UpgradeAlertDialog, AButtonEmitsItsActionThenTheDialogGoesWithItsActions)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    UpgradeAlertAction *later = action(QStringLiteral("下次再说"), CommonAlertAction::Secondary);
    UpgradeAlertAction *now = action(QStringLiteral("立即更新"), CommonAlertAction::Primary);
    QPointer<UpgradeAlertAction> watchLater(later);
    QSignalSpy laterSpy(later, &CommonAlertAction::actionClicked);
    QSignalSpy nowSpy(now, &CommonAlertAction::actionClicked);
    dialog->addAction(later);
    dialog->addAction(now);
    dialog->show();

    // Escape is swallowed: only a button closes the dialog.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // A close or deletion queued by the key press gets its chance to run before the dialog is
    // checked.
    QApplication::processEvents();
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(dialog->isVisible());

    // Index 1 is the second action added, so only the signal of that one may fire.
    QTest::mouseClick(buttons(dialog).at(1), Qt::LeftButton);
    EXPECT_EQ(nowSpy.count(), 1);
    EXPECT_EQ(laterSpy.count(), 0);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
    EXPECT_TRUE(watchLater.isNull());
}

TEST(UpgradeAlertDialog, EmptyTextsHideTheirPartsAndNoActionGetsAnOkButton)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    dialog->setMessage(QStringLiteral("当前版本: 1.8.6"));
    dialog->show();
    // isVisible() is true only when the parents are shown as well, so these checks mean something
    // only after show().
    EXPECT_FALSE(dialog->findChild<QLabel *>(QStringLiteral("titleLbl"))->isVisible());
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("messageLbl"))->isVisible());
    EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("descriptionFrame"))->isVisible());

    const QList<CommonButton *> row = buttons(dialog);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first()->title(), QStringLiteral("确定"));
    QTest::mouseClick(row.first(), Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
}

TEST(UpgradeAlertDialog, TheDescriptionIsRichText)
{
    auto *dialog = new UpgradeAlertDialog;
    QPointer<UpgradeAlertDialog> watch(dialog);
    dialog->setDescription(QStringLiteral("<b>fixes</b>"));
    dialog->addAction(action(QStringLiteral("立即更新"), CommonAlertAction::Primary));
    dialog->show();
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    // With this off, QLabel emits linkActivated instead of opening the link itself.
    EXPECT_FALSE(label->openExternalLinks()) << "links are checked before they are opened";
    dialog->close();
    qovtest::waitUntil([&] { return watch.isNull(); });
}

// A click on a link of the release notes: only https reaches the browser, and only through
// the program's opener; nothing at all reaches the desktop's own handlers.
TEST(UpgradeAlertDialog, OnlyHttpsLinksOfTheNotesReachTheBrowser)
{
    // Every opener caught, and let go again however the test ends.
    struct Catchers
    {
        Catchers()
        {
            for (const QString &scheme : schemes)
                QDesktopServices::setUrlHandler(scheme, &desktop, "open");
            UrlOpener::setUrlHandler([this](const QUrl &url) {
                opened.append(url);
                return true;
            });
        }
        ~Catchers()
        {
            // Both kinds of handler point into this object. The destructor body runs before
            // desktop and opened are destroyed, so the handlers are gone before their targets.
            UrlOpener::setUrlHandler({});
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        }
        const QStringList schemes {QStringLiteral("https"), QStringLiteral("http"),
            QStringLiteral("file"), QStringLiteral("qovstudio"), QStringLiteral("javascript")};
        UrlCatcher desktop;
        QList<QUrl> opened;
    } catchers;
    UrlCatcher &desktop = catchers.desktop;
    QList<QUrl> &opened = catchers.opened;
    // The plain https link must stay first: it finds the clickable row, and a refused link in its
    // place would leave linkY at -1 and stop the test. The last entry shows that https alone is
    // not enough: a link without a host is refused.
    const struct
    {
        const char *link;
        bool opens;
    } cases[] = {
        {"https://example.com/notes?v=2", true},
        {"http://example.com/notes", false},
        {"file:///etc/passwd", false},
        {"qovstudio://login?token=x", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
    };
    // Where the link lies depends on fonts and margins: the https case finds the row that
    // answers, and every other link, laid out the same, is clicked there.
    int linkY = -1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        desktop.urls.clear();
        auto *dialog = new UpgradeAlertDialog;
        QPointer<UpgradeAlertDialog> watch(dialog);
        dialog->setDescription(QStringLiteral("<p><a href=\"%1\">NOTES NOTES NOTES</a></p>")
                                   .arg(QString::fromLatin1(c.link)));
        dialog->addAction(action(QStringLiteral("立即更新"), CommonAlertAction::Primary));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"));
        ASSERT_NE(label, nullptr);
        if (linkY < 0) {
            // Tries rows 1, 3, 5 and so on at x = 10 and stops at the first that opens something,
            // so the https case records one opening, not one for each row the text covers.
            for (int y = 1; y < label->height() && opened.isEmpty() && desktop.urls.isEmpty();
                 y += 2) {
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, y));
                if (!opened.isEmpty() || !desktop.urls.isEmpty())
                    linkY = y;
            }
            ASSERT_GE(linkY, 0) << "no row of the notes answered a click";
        } else {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, linkY));
        }
        // Gives an opening that was queued rather than made directly time to show up, which
        // matters where none is expected.
        QApplication::processEvents();
        EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        if (c.opens && !opened.isEmpty()) {
            // The address arrives unchanged, with its query v=2.
            EXPECT_EQ(opened.first(), QUrl(QString::fromLatin1(c.link)));
        }
        dialog->close();
        qovtest::waitUntil([&] { return watch.isNull(); });
    }
}
