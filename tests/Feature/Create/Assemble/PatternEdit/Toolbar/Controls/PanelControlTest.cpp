/*
 * Drives the fold, maximise and grid precision controls with pointer events sent straight to them,
 * without showing a window, and reads back flags, signals, label texts and child style sheets.
 * Looks are compared with exact style strings, so a colour change in a control needs the same
 * change here. Fold and maximise share one table of clicks and flip their own flag on release. The
 * precision control instead holds an open flag that a click sets and its owner clears. The last
 * test changes application-wide settings and puts them back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QSignalSpy>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/ControlEvents.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"

using namespace controltest;

namespace {

// A label that is not found gives a null string, so a comparison with real text fails instead of
// crashing.
QString labelText(const QWidget *control, const char *name)
{
    const auto *label = control->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

QString toolbarIcon(const char *file)
{
    return QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1")
        .arg(QLatin1String(file));
}

// One click that starts at the centre of a 64 by 44 control. Only the button and the release point
// vary, so x = 80 stands for letting go past the right edge.
struct ToggleCase
{
    const char *name;
    Qt::MouseButton button;
    QPointF releaseAt;
    bool toggles;
};

// Fold and maximise act on a left click: letting go elsewhere or using another button backs
// out, as with the kit's buttons.
const QList<ToggleCase> kToggleCases = {
    {"left inside", Qt::LeftButton, {32, 22}, true},
    {"left outside", Qt::LeftButton, {80, 22}, false},
    {"right inside", Qt::RightButton, {32, 22}, false},
    {"middle inside", Qt::MiddleButton, {32, 22}, false},
};

TEST(FoldControl, LeftClickInsideTogglesAndSignals)
{
    // Each row gets a new control, so no row depends on the state that an earlier one left behind.
    for (const ToggleCase &c : kToggleCases) {
        SCOPED_TRACE(c.name);
        PatternToolFoldControl fold;
        fold.resize(64, 44);
        QSignalSpy spy(&fold, &PatternToolFoldControl::foldWidClicked);
        press(&fold, QPointF(32, 22), c.button);
        release(&fold, c.releaseAt, c.button);
        EXPECT_EQ(spy.count(), c.toggles ? 1 : 0);
        // A new fold control starts with the flag set, so one toggle clears it and the expected
        // value is the inverse of `toggles`. A set flag goes with the 收起 text and the fold icon, a
        // cleared one with 展开 and the unfold icon.
        EXPECT_EQ(fold.isFold(), !c.toggles);
        EXPECT_EQ(labelText(&fold, "wordLabel"), c.toggles ? "展开" : "收起");
        // Whatever the release did, the pressed look is gone.
        EXPECT_EQ(childStyle(&fold, "wordLabel"),
            QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 0.5);}"));
        EXPECT_TRUE(childStyle(&fold, "indicatorLabel")
                        .contains(c.toggles ? "/unfold_gray.svg" : "/fold_gray.svg"));
    }
}

// Walks one control through two full clicks, a direct setFold() and a hover, so each look is also
// checked after the ones before it.
TEST(FoldControl, LooksFollowFlagPressAndPointer)
{
    PatternToolFoldControl fold;
    fold.resize(64, 44);
    ASSERT_NE(fold.toolTipper(), nullptr);
    EXPECT_EQ(fold.toolTipper()->mainText(), QStringLiteral("收起编辑窗"));
    // The expected shortcut is built with NativeText because its spelling differs between
    // platforms.
    EXPECT_EQ(fold.toolTipper()->subText(),
        QKeySequence(Qt::SHIFT | Qt::Key_Tab).toString(QKeySequence::NativeText));
    EXPECT_TRUE(fold.isFold());

    press(&fold, QPointF(32, 22));
    // Pressing only brightens the text and the icon. The icon is still the fold one here, since
    // the flag flips on release.
    EXPECT_EQ(childStyle(&fold, "wordLabel"),
        QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 1);}"));
    EXPECT_TRUE(childStyle(&fold, "indicatorLabel").contains("/fold_white.svg"));
    release(&fold, QPointF(32, 22));
    EXPECT_EQ(fold.toolTipper()->mainText(), QStringLiteral("展开编辑窗"));

    press(&fold, QPointF(32, 22));
    EXPECT_TRUE(childStyle(&fold, "indicatorLabel").contains("/unfold_white.svg"));
    release(&fold, QPointF(32, 22));
    EXPECT_TRUE(fold.isFold());

    // Setting the flag from code has to refresh text and tip just as a click does.
    fold.setFold(false);
    EXPECT_EQ(labelText(&fold, "wordLabel"), QStringLiteral("展开"));
    EXPECT_EQ(fold.toolTipper()->mainText(), QStringLiteral("展开编辑窗"));

    // The pointer is outside at this point, so the new normal colour shows at once and the hover
    // colour waits for the enter event.
    fold.setHoverColor(QStringLiteral("red"));
    fold.setNormalColor(QStringLiteral("blue"));
    EXPECT_EQ(childStyle(&fold, "PTFoldWMainWidget"),
        QStringLiteral("#PTFoldWMainWidget{background-color: blue;}"));
    enter(&fold);
    EXPECT_EQ(childStyle(&fold, "PTFoldWMainWidget"),
        QStringLiteral("#PTFoldWMainWidget{background-color: red;}"));
    leave(&fold);
    EXPECT_EQ(childStyle(&fold, "PTFoldWMainWidget"),
        QStringLiteral("#PTFoldWMainWidget{background-color: blue;}"));

    // A style sheet accepts a path to an image that does not exist, so the string checks above
    // would not notice a lost icon. All four combinations of shape and colour are looked up in the
    // resources.
    for (const char *file :
        {"fold_gray.svg", "fold_white.svg", "unfold_gray.svg", "unfold_white.svg"})
        EXPECT_TRUE(QFile::exists(toolbarIcon(file))) << file;
}

// The signal's argument is the state after the click: true when the control becomes maximised,
// false when it is restored.
TEST(MaxControl, LeftClickInsideTogglesAndCarriesTheNewState)
{
    for (const ToggleCase &c : kToggleCases) {
        SCOPED_TRACE(c.name);
        PatternToolMaxControl max;
        max.resize(64, 44);
        QSignalSpy spy(&max, &PatternToolMaxControl::maxWidClicked);
        press(&max, QPointF(32, 22), c.button);
        release(&max, c.releaseAt, c.button);
        // This is an assertion rather than an expectation because the argument check below reads
        // the first recorded signal, which must exist.
        ASSERT_EQ(spy.count(), c.toggles ? 1 : 0);
        // Unlike fold, this flag starts cleared, so the expected value equals `toggles`.
        EXPECT_EQ(max.isMaxWidChecked(), c.toggles);
        if (c.toggles) {
            EXPECT_TRUE(spy.first().first().toBool());
        }
    }

    // The table covers only clicks on a restored control, so the way back is checked from a state
    // set by code.
    PatternToolMaxControl max;
    max.resize(64, 44);
    max.setMaxWidChecked(true);
    QSignalSpy spy(&max, &PatternToolMaxControl::maxWidClicked);
    click(&max, QPointF(32, 22));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.first().first().toBool());
    EXPECT_FALSE(max.isMaxWidChecked());
}

// An unmaximised control uses the half-transparent accent for hover, while a maximised one keeps
// the opaque accent and shows hover through its text and icon.
TEST(MaxControl, HoverOffersRestoreWhileMaximised)
{
    PatternToolMaxControl max;
    enter(&max);
    EXPECT_EQ(childStyle(&max, "PTMaxWMainWid"),
        QStringLiteral("#PTMaxWMainWid{background-color: rgba(144, 135, 246, 0.5);}"));
    leave(&max);
    EXPECT_EQ(childStyle(&max, "PTMaxWMainWid"),
        QStringLiteral("#PTMaxWMainWid{background-color: rgba(41, 44, 50, 1);}"));

    max.setMaxWidChecked(true);
    EXPECT_EQ(childStyle(&max, "PTMaxWMainWid"),
        QStringLiteral("#PTMaxWMainWid{background-color: rgba(144, 135, 246, 1);}"));
    EXPECT_EQ(childStyle(&max, "wordLabel"),
        QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 1);}"));
    // Under the pointer the text names what a click would do, 恢复; once the pointer leaves it
    // returns to 最大.
    enter(&max);
    EXPECT_EQ(labelText(&max, "wordLabel"), QStringLiteral("恢复"));
    EXPECT_TRUE(childStyle(&max, "arrowLabel").contains("/recovery_white.svg"));
    // The accent stays while the pointer is over a maximised control.
    EXPECT_EQ(childStyle(&max, "PTMaxWMainWid"),
        QStringLiteral("#PTMaxWMainWid{background-color: rgba(144, 135, 246, 1);}"));
    leave(&max);
    EXPECT_EQ(labelText(&max, "wordLabel"), QStringLiteral("最大"));
    EXPECT_TRUE(childStyle(&max, "arrowLabel").contains("/maximum_white.svg"));

    for (const char *file : {"maximum_gray.svg", "maximum_white.svg", "recovery_white.svg"})
        EXPECT_TRUE(QFile::exists(toolbarIcon(file))) << file;
}

// The open flag works as a latch: the first left click sets it and emits once, and further input
// is ignored until setSegmentPerBeatChecked(false) releases it.
TEST(SpbControl, ClickOpensOnceAndIsIgnoredWhileOpen)
{
    PatternToolSpbControl spb;
    spb.resize(94, 44);
    EXPECT_EQ(spb.getSegmentPerBeatValue(), QStringLiteral("标准"));
    QSignalSpy spy(&spb, &PatternToolSpbControl::spbWidgetClicked);

    click(&spb, QPointF(40, 22));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(spb.isSegmentPerBeatChecked());
    // Kept in a variable because the same look is compared again after the ignored clicks and
    // pointer moves.
    const QString openCell
        = QStringLiteral("#PTGPMainWidget{background-color: rgba(32, 34, 38, 1);}");
    EXPECT_EQ(childStyle(&spb, "PTGPMainWidget"), openCell);
    EXPECT_TRUE(childStyle(&spb, "spbLittleTriLabel").contains("/little_tri_white.svg"));

    // While the menu is open neither clicks nor the pointer change anything.
    click(&spb, QPointF(40, 22));
    click(&spb, QPointF(40, 22), Qt::RightButton);
    enter(&spb);
    leave(&spb);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(childStyle(&spb, "PTGPMainWidget"), openCell);

    // The toolbar closes it when its menu hides.
    spb.setSegmentPerBeatChecked(false);
    // Clearing the flag turns the triangle gray and also makes the control respond to the pointer
    // again, which the next two steps show.
    EXPECT_TRUE(childStyle(&spb, "spbLittleTriLabel").contains("/little_tri_gray.svg"));
    enter(&spb);
    EXPECT_EQ(childStyle(&spb, "PTGPMainWidget"),
        QStringLiteral("#PTGPMainWidget{background-color: rgba(32, 34, 38, 0.5);}"));
    leave(&spb);
    EXPECT_EQ(childStyle(&spb, "PTGPMainWidget"),
        QStringLiteral("#PTGPMainWidget{background-color: rgba(41, 44, 50, 1);}"));

    spb.setSegmentPerBeatValue(QStringLiteral("4"));
    EXPECT_EQ(spb.getSegmentPerBeatValue(), QStringLiteral("4"));
    ASSERT_NE(spb.toolTipper(), nullptr);
    EXPECT_EQ(spb.toolTipper()->type(), CommonToolTip::Delayed);
    EXPECT_EQ(spb.toolTipper()->mainText(), QStringLiteral("点击设定钢琴窗网格的精度"));
    EXPECT_TRUE(spb.toolTipper()->subText().isEmpty());
    for (const char *file : {"little_tri_gray.svg", "little_tri_white.svg"})
        EXPECT_TRUE(QFile::exists(toolbarIcon(file))) << file;
}

// The value label has one fixed width per interface language, checked on a control built after the
// language was set.
TEST(SpbControl, ValueWidthFollowsTheInterfaceLanguage)
{
    using InterfaceLanguageNS::InterfaceLanguage;
    SettingsPlugin *settings = SettingsPlugin::instance();
    ASSERT_NE(settings, nullptr);
    SettingsGeneralDataGroup *general = settings->general();
    // The settings object is shared by the whole process, so the language is remembered here and
    // restored at the end to keep later tests unaffected.
    const InterfaceLanguage saved = general->interfaceLanguage();
    const QList<std::pair<InterfaceLanguage, int>> cases = {
        {InterfaceLanguage::Chinese, 32},
        {InterfaceLanguage::English, 48},
        {InterfaceLanguage::Japanese, 45},
    };
    for (const auto &[language, width] : cases) {
        // The language must be set before the control is constructed, because the widths are read
        // right after construction with no further update.
        general->setInterfaceLanguage(language);
        PatternToolSpbControl spb;
        const auto *value = spb.findChild<QLabel *>(QStringLiteral("spbValueLabel"));
        ASSERT_NE(value, nullptr);
        // Equal minimum and maximum widths are what pin the label, so both are compared; checking
        // just one would let the label grow or shrink.
        EXPECT_EQ(value->minimumWidth(), width) << int(language);
        EXPECT_EQ(value->maximumWidth(), width) << int(language);
    }
    general->setInterfaceLanguage(saved);
}

} // namespace
