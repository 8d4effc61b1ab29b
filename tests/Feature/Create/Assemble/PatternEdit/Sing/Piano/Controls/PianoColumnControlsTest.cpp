/*
 * Tests the small widgets above the piano column one by one: the scale switch, the settings bar
 * with its two choosers, and the piano-hint switch. Synthetic enter, leave and mouse events drive
 * a widget, and the results are read from signal spies, style sheets, label texts or grabbed
 * pixels. A chooser's list runs its own event loop, so a test builds a MenuAnswer before it calls
 * openChooser. The answer's timer fires inside that loop, acts on the list and closes it, which
 * lets openChooser return to the checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "Base/UIKit/Menu/CommonMenuScrollActionItem.h"
#include "Base/UIKit/Menu/CommonMenuScrollActionWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenuItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/ColourProbe.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

// Delivers the event straight to the widget, so the hover look does not depend on where the real
// cursor is.
void sendEnter(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void sendLeave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Answers the chooser's modal list: once it shows, hands it to act (which may click a row),
// and closes whatever is still open; gives up after a while so that a run never hangs.
class MenuAnswer : public QObject
{
public:
    // Polling begins here, so the object has to exist before the list opens. The timer can first
    // fire when an event loop runs, which during a test is the loop of the list itself.
    explicit MenuAnswer(std::function<void(QMenu *)> act)
        : m_act(std::move(act))
    {
        m_poll.setInterval(10);
        // The timer is a member and also the connection's context, so the captured this cannot be
        // used after the object is gone.
        QObject::connect(&m_poll, &QTimer::timeout, this, [this]() { poll(); });
        m_poll.start();
    }
    // A popup that outlives its answer would be taken by the next MenuAnswer for its own list, so
    // it is closed here.
    ~MenuAnswer() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Stays false when no visible menu turned up, also after the time limit.
    bool seen() const { return m_seen; }
    // In screen coordinates, because a popup is a window of its own. The rectangle is null until a
    // menu was seen.
    QRect menuGeometry() const { return m_geometry; }

private:
    void poll()
    {
        // With a tick every 10 ms the 501st one gives up, after about 5 s. Closing the popup ends
        // the modal loop, so the test goes on and fails instead of hanging.
        if (++m_ticks > 500) {
            ADD_FAILURE() << "the list stayed open";
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            m_poll.stop();
            return;
        }
        // The cast gives null both without a popup and for a popup that is no menu; either way the
        // next tick looks again.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped before m_act runs, so that m_act is called once even if it lets events be
        // processed.
        m_poll.stop();
        m_seen = true;
        // Read before m_act, which may close the menu.
        m_geometry = menu->geometry();
        // A click in m_act can close the menu and have it deleted; the guarded pointer then turns
        // null and the check below skips it.
        QPointer<QMenu> guard(menu);
        m_act(menu);
        if (guard && guard->isVisible())
            guard->close();
    }

    std::function<void(QMenu *)> m_act;
    QTimer m_poll;
    int m_ticks = 0;
    bool m_seen = false;
    QRect m_geometry;
};

// Picks a row by its item data, not by the text it paints, and clicks the row widget so that the
// list's own handling makes the choice. Without a match it records a failure and leaves the list
// for MenuAnswer to close.
void clickRow(QMenu *menu, const QString &text)
{
    auto *list = menu->findChild<CommonMenuScrollActionWidget *>();
    // A failed ASSERT leaves just this helper; the calling lambda and the test run on.
    ASSERT_TRUE(list);
    for (CommonMenuScrollActionItem *row : list->getItems()) {
        if (row->itemData().toString() == text) {
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

// A release alone toggles the chooser. When it has choices the call blocks until the list has
// closed, so the lines after it see the final state.
void openChooser(PianoToolMoreMenuItem *chooser)
{
    QTest::mouseRelease(chooser, Qt::LeftButton, Qt::NoModifier, chooser->rect().center());
}

// grab() paints the widget even if it was never shown. The point indexes image pixels, which match
// widget coordinates at a device pixel ratio of 1.
QColor pixelAt(QWidget *w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

} // namespace

// ---- scale control ---------------------------------------------------------------------

class PianoScaleControlTest : public ::testing::Test
{
protected:
    PianoToolFoldControl m_control;
    const PianoToolFoldControl::Ui &ui() const { return m_control.ui(); }
};

TEST_F(PianoScaleControlTest, StartsOffShowingCMajorAndHoverShowsTheSwitch)
{
    EXPECT_EQ(m_control.sizeHint(), QSize(54, 40));
    EXPECT_EQ(ui().toneLabel->text(), QStringLiteral("C"));
    EXPECT_EQ(ui().scaleLabel->text(), QStringLiteral("Major"));
    EXPECT_EQ(ui().scaleSwitchBtn->text(), QStringLiteral("音阶\n关"));
    EXPECT_FALSE(ui().scaleSwitchBtn->isChecked());
    EXPECT_FALSE(ui().scaleTriBtn->isEnabled());
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 0);

    // Page 0 is the resting look and page 1 the hovered one; leaving has to bring page 0 back.
    sendEnter(&m_control);
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 1);
    sendLeave(&m_control);
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 0);
}

// One run through scale on, bar open, bar closed and scale off. The spies are not cleared in
// between, so every count includes the earlier steps.
TEST_F(PianoScaleControlTest, SwitchLooksAndSignals)
{
    QSignalSpy changed(&m_control, &PianoToolFoldControl::musicalScaleChanged);
    QSignalSpy visible(&m_control, &PianoToolFoldControl::musicalScaleConfWidVisible);

    ui().scaleSwitchBtn->click();
    // ASSERT rather than EXPECT, because at(0) on an empty spy would read out of range.
    ASSERT_EQ(changed.count(), 1);
    // The arguments are the on state, the key's index and the scale's name; C has index 0.
    EXPECT_EQ(changed.at(0), (QVariantList {true, 0, QStringLiteral("Major")}));
    EXPECT_TRUE(ui().scaleTriBtn->isEnabled());
    EXPECT_EQ(ui().scaleSwitchBtn->text(), QStringLiteral("音阶\n开"));
    EXPECT_TRUE(ui().labelPanel->styleSheet().contains(QStringLiteral("rgb(144, 135, 246)")));
    EXPECT_TRUE(ui().toneLabel->styleSheet().contains(QStringLiteral("255, 255, 255, 1)")));

    // This signal carries the key as text, "C", where musicalScaleChanged carries its index.
    ui().scaleTriBtn->click();
    ASSERT_EQ(visible.count(), 1);
    EXPECT_EQ(visible.at(0), (QVariantList {true, QStringLiteral("C"), QStringLiteral("Major")}));

    ui().scaleTriBtn->click();
    ASSERT_EQ(visible.count(), 2);
    EXPECT_FALSE(visible.at(1).at(0).toBool());

    // Off with the bar closed: no word about the bar.
    ui().scaleSwitchBtn->click();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(1).at(0).toBool());
    EXPECT_EQ(visible.count(), 2);
    EXPECT_FALSE(ui().scaleTriBtn->isEnabled());
    EXPECT_EQ(ui().scaleSwitchBtn->text(), QStringLiteral("音阶\n关"));
    EXPECT_TRUE(ui().labelPanel->styleSheet().contains(QStringLiteral("rgb(62, 65, 75)")));
    EXPECT_TRUE(ui().scaleLabel->styleSheet().contains(QStringLiteral("255, 255, 255, 0.5)")));
}

TEST_F(PianoScaleControlTest, SwitchingOffWithTheBarOpenClosesItAfterTheScale)
{
    // Both handlers write to one list, which shows the order between the two signals; separate
    // spies would give just a count for each.
    QStringList order;
    QObject::connect(&m_control, &PianoToolFoldControl::musicalScaleChanged, &m_control,
        [&order](bool on, int, const QString &) { order << QStringLiteral("scale %1").arg(on); });
    QObject::connect(&m_control, &PianoToolFoldControl::musicalScaleConfWidVisible, &m_control,
        [&order](bool on, const QString &, const QString &) {
            order << QStringLiteral("bar %1").arg(on);
        });
    ui().scaleSwitchBtn->click();
    ui().scaleTriBtn->click();
    // Drops what switching on and opening the bar logged, so that the list holds the switch-off
    // alone.
    order.clear();

    ui().scaleSwitchBtn->click();
    // arg() prints a bool as 0 or 1. The scale has to be reported before the bar closes.
    EXPECT_EQ(order, (QStringList {QStringLiteral("scale 0"), QStringLiteral("bar 0")}));
    // Unchecked as well as disabled, so the button does not keep showing an open bar.
    EXPECT_FALSE(ui().scaleTriBtn->isChecked());
    EXPECT_FALSE(ui().scaleTriBtn->isEnabled());
}

TEST_F(PianoScaleControlTest, ConfChangeReportsTheKeyIndexWithTheScaleOn)
{
    QSignalSpy changed(&m_control, &PianoToolFoldControl::musicalScaleChanged);
    const QStringList keys = SingPatternEditUtils::signList();
    ASSERT_EQ(keys.size(), 12);
    ASSERT_EQ(keys.first(), QStringLiteral("C"));
    ASSERT_EQ(keys.last(), QStringLiteral("B"));
    // The switch is off; a pick still reports the scale as on.
    for (int i = keys.size() - 1; i >= 0; --i) {
        // Cleared for each pick, so a count of 1 means that this pick alone sent one signal.
        changed.clear();
        m_control.handleConfChanged(keys.at(i), QStringLiteral("Dorian"));
        ASSERT_EQ(changed.count(), 1) << keys.at(i).toStdString();
        // The index is the key's place in signList(), so "B" is reported as 11 and "C" as 0.
        EXPECT_EQ(changed.at(0), (QVariantList {true, i, QStringLiteral("Dorian")}));
        EXPECT_EQ(ui().toneLabel->text(), keys.at(i));
    }

    // The loop ran from B down to C, so the control now holds C Dorian. The same pair again is no
    // change and has to stay silent.
    changed.clear();
    m_control.handleConfChanged(QStringLiteral("C"), QStringLiteral("Dorian"));
    EXPECT_EQ(changed.count(), 0);

    // The comparison is exact: "c" is no key.
    m_control.handleConfChanged(QStringLiteral("c"), QStringLiteral("Dorian"));
    ASSERT_EQ(changed.count(), 1);
    // An unknown key is not held back: the signal still goes out, with the -1 of a failed search
    // as its index.
    EXPECT_EQ(changed.at(0).at(1).toInt(), -1);
}

TEST_F(PianoScaleControlTest, LongScaleNameIsElidedToFiftyPixels)
{
    const QString name = QStringLiteral("Japanese Insen");
    // Measured with the label's own font, since the widths depend on the fonts installed.
    const QFontMetrics fm(ui().scaleLabel->font());
    // Precondition: a name that fits into 50 px would not be cut, and the checks below would show
    // nothing.
    ASSERT_GT(fm.horizontalAdvance(name), 50);

    m_control.handleConfChanged(QStringLiteral("D"), name);
    const QString shown = ui().scaleLabel->text();
    EXPECT_EQ(shown, fm.elidedText(name, Qt::ElideRight, 50));
    EXPECT_NE(shown, name);
    EXPECT_LE(fm.horizontalAdvance(shown), 50);
    EXPECT_EQ(m_control.getElidedTextForScaleLabel(), shown);
    // Only the label is shortened; scale() keeps the full name.
    EXPECT_EQ(m_control.scale(), name);
}

// ---- settings bar and its choosers -----------------------------------------------------

class PianoScaleBarTest : public ::testing::Test
{
protected:
    // Starts every test from C Major in a bar that is really on screen. A failed wait here keeps
    // the test body from running.
    void SetUp() override
    {
        m_bar.setGeometry(20, 20, 400, 40);
        m_bar.setConf(QStringLiteral("C"), QStringLiteral("Major"));
        m_bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bar));
    }

    PianoToolMoreMenu m_bar;
};

TEST_F(PianoScaleBarTest, FormAndProgrammaticSettersAreSilent)
{
    EXPECT_EQ(m_bar.height(), 40);
    EXPECT_EQ(m_bar.keyMenuItem()->items(), SingPatternEditUtils::signList());
    EXPECT_EQ(m_bar.scaleMenuItem()->items(), SingPatternEditUtils::scaleConfList());
    EXPECT_EQ(m_bar.foldButton()->text(), QStringLiteral("折叠"));
    EXPECT_EQ(m_bar.foldButton()->size(), QSize(62, 38));

    // The spies are set before the setters run, so a signal sent by one of them would be counted.
    QSignalSpy conf(&m_bar, &PianoToolMoreMenu::confChanged);
    QSignalSpy fold(&m_bar, &PianoToolMoreMenu::musicalScaleFoldChanged);
    m_bar.setConf(QStringLiteral("F#"), QStringLiteral("Harmonic Minor"));
    m_bar.setFoldBtnChecked(true);
    m_bar.setFoldBtnEnabled(false);
    EXPECT_EQ(m_bar.keyMenuItem()->getTextLabel(), QStringLiteral("F#"));
    EXPECT_EQ(m_bar.scaleMenuItem()->ui().wordLabel->text(), QStringLiteral("Harmonic Minor"));
    EXPECT_TRUE(m_bar.isFoldBtnChecked());
    EXPECT_FALSE(m_bar.isFoldBtnEnabled());
    EXPECT_EQ(conf.count(), 0);
    EXPECT_EQ(fold.count(), 0);

    // The choosers take their text's width once the delayed resize ran.
    PianoToolMoreMenuItem *scale = m_bar.scaleMenuItem();
    const QFontMetrics fm(scale->ui().wordLabel->font());
    // The width is that of the text's bounding box plus 24 px: a text 90 px wide asks for 114.
    const int wanted = fm.boundingRect(QStringLiteral("Harmonic Minor")).width() + 24;
    EXPECT_EQ(scale->sizeHint(), QSize(wanted, 38));
    // sizeHint() is right at once, but the widget's width follows later through the event loop, so
    // the check waits for it, at most one second.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return scale->width() == wanted; }, 1000));
}

TEST_F(PianoScaleBarTest, FoldButtonReportsUserClicks)
{
    QSignalSpy fold(&m_bar, &PianoToolMoreMenu::musicalScaleFoldChanged);
    QTest::mouseClick(m_bar.foldButton(), Qt::LeftButton);
    QTest::mouseClick(m_bar.foldButton(), Qt::LeftButton);
    ASSERT_EQ(fold.count(), 2);
    // The argument is the new state: the first click folds, the second unfolds.
    EXPECT_TRUE(fold.at(0).at(0).toBool());
    EXPECT_FALSE(fold.at(1).at(0).toBool());
}

TEST_F(PianoScaleBarTest, PickingAKeyOrScaleReportsBothChoices)
{
    QSignalSpy conf(&m_bar, &PianoToolMoreMenu::confChanged);
    PianoToolMoreMenuItem *key = m_bar.keyMenuItem();
    QStringList rowsChecked;
    // The lambda runs inside openChooser below, while the locals it captures by reference are
    // still alive.
    MenuAnswer answer([&](QMenu *menu) {
        auto *list = menu->findChild<CommonMenuScrollActionWidget *>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->getItems().size(), 12);
        clickRow(menu, QStringLiteral("A#"));
    });
    openChooser(key);
    EXPECT_TRUE(answer.seen());
    EXPECT_FALSE(key->isMenuOpen());
    ASSERT_EQ(conf.count(), 1);
    EXPECT_EQ(conf.at(0), (QVariantList {QStringLiteral("A#"), QStringLiteral("Major")}));
    EXPECT_EQ(key->ui().wordLabel->text(), QStringLiteral("A#"));

    // The first answer stopped its timer when it found its list, so it does not interfere with
    // this second one.
    MenuAnswer scaleAnswer([](QMenu *menu) { clickRow(menu, QStringLiteral("Lydian")); });
    openChooser(m_bar.scaleMenuItem());
    ASSERT_EQ(conf.count(), 2);
    // The bar sends the pair whichever chooser was used, so A# from the first pick comes along
    // with Lydian.
    EXPECT_EQ(conf.at(1), (QVariantList {QStringLiteral("A#"), QStringLiteral("Lydian")}));
}

// The bar reports the same pick again; the scale control behind it sees no change.
TEST_F(PianoScaleBarTest, PickingTheChosenKeyAgainReachesOnlyTheBar)
{
    // A new control holds C Major, the same pair that SetUp gave the bar, so picking C changes
    // nothing for it.
    PianoToolFoldControl control;
    QObject::connect(&m_bar, &PianoToolMoreMenu::confChanged, &control,
        &PianoToolFoldControl::handleConfChanged);
    // The three spies follow the pick from chooser to bar to control and show where it stops.
    QSignalSpy chooser(m_bar.keyMenuItem(), &PianoToolMoreMenuItem::confChanged);
    QSignalSpy conf(&m_bar, &PianoToolMoreMenu::confChanged);
    QSignalSpy scale(&control, &PianoToolFoldControl::musicalScaleChanged);

    MenuAnswer answer([](QMenu *menu) { clickRow(menu, QStringLiteral("C")); });
    openChooser(m_bar.keyMenuItem());
    EXPECT_EQ(chooser.count(), 1);
    ASSERT_EQ(conf.count(), 1);
    EXPECT_EQ(conf.at(0), (QVariantList {QStringLiteral("C"), QStringLiteral("Major")}));
    EXPECT_EQ(scale.count(), 0);
}

TEST_F(PianoScaleBarTest, ClosingTheListWithoutAPickChangesNothing)
{
    QSignalSpy conf(&m_bar, &PianoToolMoreMenu::confChanged);
    PianoToolMoreMenuItem *key = m_bar.keyMenuItem();
    // Does nothing with the list, so MenuAnswer closes it; this plays the user who dismisses it
    // without a choice.
    MenuAnswer answer([](QMenu *) { });
    openChooser(key);
    EXPECT_TRUE(answer.seen());
    EXPECT_EQ(conf.count(), 0);
    EXPECT_FALSE(key->isMenuOpen());
    EXPECT_EQ(key->getTextLabel(), QStringLiteral("C"));
}

TEST(PianoScaleChooserTest, ListOpensBelowOrAboveByTheRoomLeft)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // The area without task bars and docks, which is the room a list can use.
    const QRect available = screen->availableGeometry();
    struct Row
    {
        const char *name;
        int top;
        bool below;
    };
    // With an available bottom of 1079 the second chooser starts at 1019 and ends at 1056, which
    // leaves 23 px below it, too few for the list.
    const Row rows[] = {
        {"room below", available.top() + 10, true},
        {"at the bottom", available.bottom() - 60, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PianoToolMoreMenuItem chooser;
        chooser.setItems(SingPatternEditUtils::scaleConfList());
        chooser.setTextLabel(QStringLiteral("Major"));
        chooser.setGeometry(available.left() + 10, row.top, 80, 38);
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        // Taken after the window is exposed and in screen coordinates, like the menu's geometry,
        // so that the two can be compared.
        const QRect anchor(chooser.mapToGlobal(QPoint(0, 0)), chooser.size());
        MenuAnswer answer([](QMenu *) { });
        openChooser(&chooser);
        ASSERT_TRUE(answer.seen());
        const QRect menu = answer.menuGeometry();
        EXPECT_EQ(menu.left(), anchor.left());
        // QRect::bottom() is the last row inside the rectangle. An anchor from 10 to 47 puts the
        // list's top at 51; an anchor that starts at 1019 puts the list's last row at 1014, with
        // four rows between.
        if (row.below)
            EXPECT_EQ(menu.top(), anchor.bottom() + 4);
        else
            EXPECT_EQ(menu.bottom(), anchor.top() - 4 - 1);
    }
}

TEST(PianoScaleChooserTest, ChooserWithoutChoicesOpensNothing)
{
    PianoToolMoreMenuItem chooser;
    chooser.resize(60, 38);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QSignalSpy conf(&chooser, &PianoToolMoreMenuItem::confChanged);
    // No MenuAnswer is needed: without items no list opens, so the call returns at once.
    openChooser(&chooser);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(conf.count(), 0);
    // No list closed it: it keeps the open look until the next release.
    EXPECT_TRUE(chooser.isMenuOpen());
    EXPECT_TRUE(chooser.ui().mainWidget->styleSheet().contains(QStringLiteral("32, 34, 38, 1)")));
    // The second release only toggles the chooser back, and the closed colours return with it.
    openChooser(&chooser);
    EXPECT_FALSE(chooser.isMenuOpen());
    EXPECT_TRUE(chooser.ui().mainWidget->styleSheet().contains(QStringLiteral("41, 44, 50, 1)")));
}

TEST(PianoScaleChooserTest, HoverLooksOnlyWhileClosed)
{
    PianoToolMoreMenuItem chooser;
    const auto style = [&chooser]() { return chooser.ui().mainWidget->styleSheet(); };
    sendEnter(&chooser);
    EXPECT_TRUE(style().contains(QStringLiteral("32, 34, 38, 0.5)")));
    sendLeave(&chooser);
    EXPECT_TRUE(style().contains(QStringLiteral("41, 44, 50, 1)")));
}

// ---- piano-hint switch -----------------------------------------------------------------

class PianoHintSwitchTest : public TempHomeTest
{
protected:
    // Belongs to the fixture, so it outlives the control that a test builds on its address.
    SingPatternEditState m_state;
};

TEST_F(PianoHintSwitchTest, MirrorsTheStateBothWays)
{
    PianoToolMuteControl control(&m_state);
    EXPECT_EQ(control.sizeHint(), QSize(28, 40));
    EXPECT_EQ(control.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // The hint is on in a new state, and the control takes that over when it is built.
    EXPECT_TRUE(control.isChecked());

    control.resize(control.sizeHint());
    // First the direction from user to state, then the one from state to control, with no click
    // involved.
    control.click();
    EXPECT_FALSE(m_state.editingPianoHintEnabled());
    m_state.setEditingPianoHintEnabled(true);
    EXPECT_TRUE(control.isChecked());
    m_state.setEditingPianoHintEnabled(false);
    EXPECT_FALSE(control.isChecked());
}

TEST_F(PianoHintSwitchTest, BackgroundShowsCheckedOrHovered)
{
    PianoToolMuteControl control(&m_state);
    control.resize(control.sizeHint());
    // Far enough from the icon in the middle to show the plain background.
    const QPoint corner(1, 1);
    const QColor lit(0x34, 0x37, 0x40);
    const QColor dark(0x20, 0x22, 0x26);

    EXPECT_EQ(pixelAt(&control, corner), lit);
    m_state.setEditingPianoHintEnabled(false);
    EXPECT_EQ(pixelAt(&control, corner), dark);
    // The switch is off here, so the lit colour can come from hovering alone.
    sendEnter(&control);
    EXPECT_TRUE(control.isHovered());
    EXPECT_EQ(pixelAt(&control, corner), lit);
    sendLeave(&control);
    EXPECT_EQ(pixelAt(&control, corner), dark);

    // The icon sits at the centre less (5, 5): something else than the background there.
    const QImage image = control.grab().toImage();
    // A 28 by 40 control has its centre at (14, 20), so the icon starts at (9, 15). The scan
    // covers x 8 to 19 and y 14 to 25 and ends at the first pixel that differs from the background
    // by more than 40.
    bool drawn = false;
    for (int y = 14; y < 26 && !drawn; ++y) {
        for (int x = 8; x < 20 && !drawn; ++x)
            drawn = qovtest::channelDistance(image.pixelColor(x, y), dark) > 40;
    }
    EXPECT_TRUE(drawn);
}

TEST(PianoHintSwitchNoStateTest, WithoutStateAssertsAndStaysHarmless)
{
    // Capturing starts before the control is built, so a message from the constructor counts as
    // well as one from the click.
    LogCapture log;
    PianoToolMuteControl control(nullptr);
    control.click();
    EXPECT_TRUE(log.contains(QStringLiteral("A_ASSERT")));
}
