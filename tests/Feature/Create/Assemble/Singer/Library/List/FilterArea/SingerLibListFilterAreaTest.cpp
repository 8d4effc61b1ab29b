/*
 * Tests a filter area made of two label shelves, native languages and styles, and a search box,
 * which together feed one search filter. Clicks and model calls change the selection in a shelf's
 * data model, and both the buttons and the filter follow it. The style labels come from
 * OfficialSinger, which is global state, so the fixture sets and clears it around its tests, and a
 * test that swaps the styles calls informAllLabelsHasChanged() to get the shelf rebuilt. Tests
 * that read button positions must show the area and call settle() first. The last two tests
 * exercise the expand button and the model without an area.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelButton.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelShelfExpandButton.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListSearchBar.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace singerlib_test {
namespace {

using LanguageNS::Language;

QList<SingerLibListLabelButton *> buttonsOf(const SingerLibListBaseLabelShelf *shelf)
{
    QList<SingerLibListLabelButton *> buttons;
    // The cast is unchecked, so the group may hold nothing but label buttons. The expand button is
    // not among them: three styles give a count of three.
    for (QAbstractButton *button : shelf->buttonGroup()->buttons())
        buttons.append(static_cast<SingerLibListLabelButton *>(button));
    return buttons;
}

SingerLibListLabelButton *buttonOf(const SingerLibListBaseLabelShelf *shelf, const QString &label)
{
    for (SingerLibListLabelButton *button : buttonsOf(shelf)) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}

// Reading order of the buttons as laid out: line by line, left to right.
QList<QString> shownOrder(const SingerLibListBaseLabelShelf *shelf)
{
    // Hidden buttons are dropped first because the layout does not place them and their old
    // coordinates would mix into the order. isHidden() tells whether a button itself was hidden,
    // whatever the state of its parents.
    QList<SingerLibListLabelButton *> buttons = buttonsOf(shelf);
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                      [](QWidget *button) { return button->isHidden(); }),
        buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    QList<QString> labels;
    for (SingerLibListLabelButton *button : buttons)
        labels.append(button->label());
    return labels;
}

// For comparisons where the order of the selection does not matter. The list is taken by value, so
// the caller's copy keeps its order.
QList<QString> sorted(QList<QString> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

class SingerLibListFilterAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The styles outlive a single test, so they are cleared on both sides: here against
        // leftovers, and in TearDown for whatever runs next. They must be set before an area is
        // built, as its shelf reads them while being constructed.
        OfficialSinger::clear();
        OfficialSinger::setStyles({"Pop", "Rock", "Jazz", "R&B"});
    }
    void TearDown() override { OfficialSinger::clear(); }

    // An area laid out at a width, shown offscreen so that the flow places its buttons.
    std::unique_ptr<SingerLibListFilterArea> shownArea(int width = 400)
    {
        auto area = std::make_unique<SingerLibListFilterArea>();
        area->resize(width, 300);
        area->show();
        settle(*area);
        return area;
    }
    static void settle(QWidget &widget)
    {
        // Pending events go first, then the outer layout, so that the shelves have their width
        // before their own layouts place the buttons. The last processEvents() handles what those
        // steps posted. The widget passed in must have a layout.
        QCoreApplication::sendPostedEvents();
        widget.layout()->activate();
        for (QWidget *child : widget.findChildren<QWidget *>()) {
            if (child->layout())
                child->layout()->activate();
        }
        QCoreApplication::processEvents();
    }
    static void click(QAbstractButton *button)
    {
        // A fatal failure here leaves only this helper, not the test that called it, but it does
        // keep a null button from being dereferenced.
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

TEST_F(SingerLibListFilterAreaTest, ShelvesShowTheLanguagesAndTheStylesEachOnce)
{
    OfficialSinger::setStyles({"Pop", "Rock", "Pop", "Jazz", "Rock"});
    // Capturing starts before the area is built because the warning about repeated labels is
    // logged during construction.
    LogCapture log;
    SingerLibListFilterArea area;
    EXPECT_TRUE(log.contains("There are repeated labels in OfficialSinger::allStyles()!! Model "
                             "will remove unnecessary ones."));

    SingerLibListBaseLabelShelf *languages = area.nativeLanguageLabelShelf();
    EXPECT_EQ(languages->model()->allLabels(),
        (QList<QString> {QStringLiteral("汉语"), QStringLiteral("英语"), QStringLiteral("日语")}));
    EXPECT_EQ(languages->titleLabel()->text(), QStringLiteral("# 原生语言"));
    EXPECT_EQ(area.styleLabelShelf()->titleLabel()->text(), QStringLiteral("# 标签"));
    // The first occurrence of each label keeps its place: Pop, Rock, Pop, Jazz, Rock becomes Pop,
    // Rock, Jazz.
    EXPECT_EQ(
        area.styleLabelShelf()->model()->allLabels(), (QList<QString> {"Pop", "Rock", "Jazz"}));
    EXPECT_EQ(buttonsOf(area.styleLabelShelf()).size(), 3);
    EXPECT_EQ(buttonOf(area.styleLabelShelf(), "Rock")->text(), "#Rock");
    EXPECT_TRUE(area.searchFilter()->isEmpty());
    EXPECT_EQ(area.searchBar()->searchEdit()->placeholderText(), QStringLiteral("搜索歌手"));

    // A list without repeats must not warn when the labels are read again, so the warning depends
    // on the data and not on the reload.
    LogCapture quiet;
    OfficialSinger::setStyles({"Pop"});
    area.styleLabelShelf()->model()->informAllLabelsHasChanged();
    EXPECT_FALSE(quiet.contains("repeated labels"));
}

TEST_F(SingerLibListFilterAreaTest, AnAmpersandShowsAsItselfAndMakesNoShortcut)
{
    SingerLibListFilterArea area;
    SingerLibListLabelButton *button = buttonOf(area.styleLabelShelf(), "R&B");
    ASSERT_TRUE(button);
    // Button text treats a single & as a shortcut marker, so "#R&B" would show as "#RB" and claim
    // Alt+B. Doubling it shows one & and leaves the mnemonic empty.
    EXPECT_EQ(button->text(), "#R&&B");
    EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
}

TEST_F(SingerLibListFilterAreaTest, SelectedLabelsTurnPurpleAndMoveToTheFrontInTheirOrder)
{
    auto area = shownArea();
    SingerLibListBaseLabelShelf *shelf = area->styleLabelShelf();
    ASSERT_EQ(shownOrder(shelf), (QList<QString> {"Pop", "Rock", "Jazz", "R&B"}));
    QSignalSpy styles(area->searchFilter(), &SingerLibListSearchFilter::styleLabelFilterChanged);

    // Clicked in the reverse of their list order, so the result tells the two apart: selected
    // labels lead in list order, Jazz before R&B, not in click order.
    click(buttonOf(shelf, "R&B"));
    click(buttonOf(shelf, "Jazz"));
    settle(*area);

    EXPECT_EQ(shownOrder(shelf), (QList<QString> {"Jazz", "R&B", "Pop", "Rock"}));
    EXPECT_EQ(sorted(area->searchFilter()->styleLabelFilter()), (QList<QString> {"Jazz", "R&B"}));
    EXPECT_EQ(styles.size(), 2);
    EXPECT_TRUE(shelf->model()->isLabelSelected("Jazz"));
    EXPECT_FALSE(area->searchFilter()->isEmpty());

    SingerLibListLabelButton *jazz = buttonOf(shelf, "Jazz");
    const QImage image = jazz->grab().toImage();
    // The grabbed image is in device pixels while widget sizes are logical, so the sample point is
    // scaled: at a ratio of 2, x 3 becomes 6.
    const double ratio = image.devicePixelRatio();
    // Inside the white outline, away from the text.
    EXPECT_EQ(image.pixelColor(int(3 * ratio), int(jazz->height() / 2 * ratio)), QColor("#9087F6"));
    const QImage plain = buttonOf(shelf, "Pop")->grab().toImage();
    EXPECT_EQ(plain.pixelColor(int(3 * ratio), int(jazz->height() / 2 * ratio)), QColor("#1A1B1F"));

    // A second click deselects and the label drops back to its place.
    click(jazz);
    settle(*area);
    // R&B is still selected and stays in front, and Jazz returns behind Pop and Rock. The same
    // button pointer serves before and after, so a selection change must move the buttons, not
    // rebuild them.
    EXPECT_EQ(shownOrder(shelf), (QList<QString> {"R&B", "Pop", "Rock", "Jazz"}));
    EXPECT_EQ(area->searchFilter()->styleLabelFilter(), (QList<QString> {"R&B"}));
}

TEST_F(SingerLibListFilterAreaTest, LanguageLabelsBecomeLanguages)
{
    SingerLibListFilterArea area;
    SingerLibListBaseLabelShelfDataModel *model = area.nativeLanguageLabelShelf()->model();
    // Goes through the model rather than a click, so this also checks the way back from the model
    // to the button. The filter receives Language values, not the label text.
    model->setLabelSelected(QStringLiteral("日语"), true);
    EXPECT_EQ(area.searchFilter()->nativeLanguageFilter(), (QList<Language> {Language::JPN}));
    EXPECT_TRUE(buttonOf(area.nativeLanguageLabelShelf(), QStringLiteral("日语"))->isChecked());
    model->toggleLabelSeleted(QStringLiteral("汉语"));
    QList<Language> languages = area.searchFilter()->nativeLanguageFilter();
    // Sorted by enum value, since the order in which the filter lists the languages is not part of
    // the check.
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages, (QList<Language> {Language::CHN, Language::JPN}));
    model->toggleLabelSeleted(QStringLiteral("日语"));
    EXPECT_EQ(area.searchFilter()->nativeLanguageFilter(), (QList<Language> {Language::CHN}));
    EXPECT_FALSE(buttonOf(area.nativeLanguageLabelShelf(), QStringLiteral("日语"))->isChecked());
}

TEST_F(SingerLibListFilterAreaTest, TypingUpdatesTheKeywordOnEveryEditButSetTextDoesNot)
{
    auto area = shownArea();
    BaseLineEdit *edit = area->searchBar()->searchEdit();
    QSignalSpy keyword(area->searchFilter(), &SingerLibListSearchFilter::keywordFilterStrChanged);
    QTest::keyClicks(edit, "#Po");
    // One signal for each typed character. The leading # stays in the keyword and is not stripped
    // as a label prefix.
    EXPECT_EQ(keyword.size(), 3);
    EXPECT_EQ(area->searchFilter()->keywordFilter(), "#Po");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(area->searchFilter()->keywordFilter(), "#P");

    // Text set by code does not reach the filter, which keeps "#P". Code that changes the box this
    // way has to update the filter itself.
    edit->setText("program text");
    EXPECT_EQ(area->searchFilter()->keywordFilter(), "#P");
}

TEST_F(SingerLibListFilterAreaTest, AReloadClearsOnlyTheStyleSelection)
{
    SingerLibListFilterArea area;
    SingerLibListBaseLabelShelf *styleShelf = area.styleLabelShelf();
    // A QPointer, because the reload replaces the buttons and a plain pointer would dangle once
    // the old one is destroyed.
    QPointer<SingerLibListLabelButton> oldPop = buttonOf(styleShelf, "Pop");
    styleShelf->model()->setLabelSelected("Pop", true);
    area.nativeLanguageLabelShelf()->model()->setLabelSelected(QStringLiteral("英语"), true);
    ASSERT_EQ(area.searchFilter()->styleLabelFilter(), (QList<QString> {"Pop"}));

    OfficialSinger::setStyles({"Pop", "Folk"});
    styleShelf->model()->informAllLabelsHasChanged();

    // Pop is in the new list as well, yet its selection is dropped: a reload does not carry
    // selections over by name. The language shelf has its own model and keeps its selection.
    EXPECT_TRUE(area.searchFilter()->styleLabelFilter().isEmpty());
    EXPECT_EQ(area.searchFilter()->nativeLanguageFilter(), (QList<Language> {Language::ENG}));
    EXPECT_TRUE(buttonOf(area.nativeLanguageLabelShelf(), QStringLiteral("英语"))->isChecked());
    const QList<SingerLibListLabelButton *> rebuilt = buttonsOf(styleShelf);
    ASSERT_EQ(rebuilt.size(), 2);
    EXPECT_FALSE(rebuilt.contains(oldPop.data()));
    EXPECT_FALSE(buttonOf(styleShelf, "Pop")->isChecked());
    EXPECT_EQ(buttonOf(styleShelf, "Folk")->text(), "#Folk");
    // The old button may outlive the reload for a while, so its destruction is polled for.
    EXPECT_TRUE(qovtest::waitUntil([&] { return oldPop.isNull(); }));
}

TEST_F(SingerLibListFilterAreaTest, ResetLeavesNothingSelectedAndTheFilterEmpty)
{
    auto area = shownArea();
    QTest::keyClicks(area->searchBar()->searchEdit(), "rock");
    click(buttonOf(area->styleLabelShelf(), "Pop"));
    click(buttonOf(area->nativeLanguageLabelShelf(), QStringLiteral("汉语")));
    // Makes sure there is something to reset; otherwise the checks below would pass on an area
    // that was never touched.
    ASSERT_FALSE(area->searchFilter()->isEmpty());

    area->resetSearchFilter();
    EXPECT_TRUE(area->searchFilter()->isEmpty());
    EXPECT_TRUE(area->searchBar()->searchEdit()->text().isEmpty());
    for (const SingerLibListBaseLabelShelf *shelf :
        {area->styleLabelShelf(), area->nativeLanguageLabelShelf()}) {
        for (SingerLibListLabelButton *button : buttonsOf(shelf))
            EXPECT_FALSE(button->isChecked()) << button->label().toStdString();
    }
}

TEST_F(SingerLibListFilterAreaTest, ACollapsedShelfShowsTwoLinesAndTheExpandButtonOnlyWhenNeeded)
{
    auto area = shownArea(400);
    SingerLibListBaseLabelShelf *styleShelf = area->styleLabelShelf();
    EXPECT_TRUE(styleShelf->expandButton()->isHidden()) << "four labels fit on one line";
    EXPECT_FALSE(styleShelf->expandButton()->isChecked());

    QList<QString> many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("Style%1").arg(i));
    OfficialSinger::setStyles(many);
    // The area is already on screen, so this also covers a shelf that goes from one line to more
    // than two and has to bring up its expand button.
    styleShelf->model()->informAllLabelsHasChanged();
    settle(*area);

    const QList<SingerLibListLabelButton *> buttons = buttonsOf(styleShelf);
    // Buttons on one line share their y, so the number of distinct values is the number of lines
    // shown.
    QSet<int> lines;
    int hidden = 0;
    for (SingerLibListLabelButton *button : buttons) {
        if (button->isHidden())
            ++hidden;
        else
            lines.insert(button->y());
    }
    EXPECT_EQ(lines.size(), 2);
    EXPECT_GT(hidden, 0);
    SingerLibListLabelShelfExpandButton *expand = styleShelf->expandButton();
    ASSERT_FALSE(expand->isHidden());
    // The expand button takes its height from a label button and is square, so it fits into a line
    // without making it taller.
    EXPECT_EQ(expand->hintHeight(), buttons.first()->sizeHint().height());
    EXPECT_EQ(expand->sizeHint(), QSize(expand->hintHeight(), expand->hintHeight()));
    // After the last label shown, on the second line.
    EXPECT_EQ(expand->y(), *std::max_element(lines.begin(), lines.end()));

    // The buttons listed before the click are checked again after it, so expanding must reveal the
    // existing ones instead of creating new ones.
    click(expand);
    settle(*area);
    for (SingerLibListLabelButton *button : buttons)
        EXPECT_FALSE(button->isHidden()) << button->label().toStdString();
    // The language shelf stays as it was.
    EXPECT_TRUE(area->nativeLanguageLabelShelf()->expandButton()->isHidden());
}

TEST(SingerLibListLabelShelfExpandButtonTest, TheIconFollowsTheHintHeight)
{
    SingerLibListLabelShelfExpandButton button;
    EXPECT_EQ(button.sizeHint(), QSize(20, 20));
    EXPECT_TRUE(button.isCheckable());
    // One setter drives both sizes: the hint height replaces the default 20 on both sides of
    // sizeHint() and rescales the icon.
    button.setHintHeight(22);
    EXPECT_EQ(button.iconSize(), QSize(13, 11));
    EXPECT_EQ(button.sizeHint(), QSize(22, 22));
}

// A model over fixed labels, for the precondition checks.
class FixedModel : public SingerLibListBaseLabelShelfDataModel
{
public:
    QString title() const override { return "T"; }
    QList<QString> allLabels() const override { return {"a", "b"}; }
    int lineCountLimit() const override { return 2; }
};

TEST(SingerLibListBaseLabelShelfDataModelTest, SelectionRulesAndReportedMisuse)
{
    FixedModel model;
    QSignalSpy changed(&model, &SingerLibListBaseLabelShelfDataModel::selectionChanged);
    model.setLabelSelected("a", true);
    model.setLabelSelected("a", true);
    model.clearSelection();
    model.clearSelection();
    // The second select and the second clear change nothing but still emit, so a listener cannot
    // take the signal as proof of a change.
    EXPECT_EQ(changed.size(), 4) << "every call reports, changed or not";
    EXPECT_EQ(model.styledTitle(), "# T");

    LogCapture log;
    // The label check only logs: "zzz" is not in allLabels(), yet it ends up selected.
    model.setLabelSelected("zzz", true);
    EXPECT_TRUE(log.contains("allLabels().contains(label)"));
    EXPECT_TRUE(model.isLabelSelected("zzz")) << "stored all the same";

    log.clear();
    // A null model is reported and leaves a shelf without buttons instead of stopping the program.
    SingerLibListBaseLabelShelf shelf(nullptr);
    EXPECT_TRUE(log.contains("\"model\""));
    EXPECT_TRUE(shelf.buttonGroup()->buttons().isEmpty());

    // Clearing between the steps ensures that each expected message comes from the step just
    // taken.
    log.clear();
    SingerLibListLabelButton orphan(nullptr, "");
    EXPECT_TRUE(log.contains("\"m_model\""));
    EXPECT_TRUE(log.contains("!m_label.isEmpty()"));
    // Without a model the click still toggles the button's own checked state.
    orphan.click();
    EXPECT_TRUE(orphan.isChecked());
}

} // namespace
} // namespace singerlib_test
