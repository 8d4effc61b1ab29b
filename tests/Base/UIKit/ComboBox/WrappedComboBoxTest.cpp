/*
 * Checks the titled combo box, whose setters signal a change without being asked to, and its popup
 * list. The first tests use a box that is not shown and read its labels by object name. The last
 * one opens the dropdown from a real window, checks place and marks, and follows a click on a row
 * back to the box's signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Base/UIKit/ComboBox/WrappedComboBox.h"
#include "Base/UIKit/ComboBox/WrappedComboBoxDropdown.h"
#include "Base/UIKit/ComboBox/WrappedComboBoxDropdownItem.h"

namespace {

// The long second entry shows that the label keeps the whole text.
const QStringList kRegions = {QStringLiteral("Japan"),
    QStringLiteral("United Kingdom of Great Britain"), QStringLiteral("Canada")};

// Null if the box has no label of that object name.
QLabel *labelOf(WrappedComboBox &box, const char *name)
{
    return box.findChild<QLabel *>(QString::fromLatin1(name));
}

// Null unless the active popup is of this dropdown type.
WrappedComboBoxDropdown *openDropdown()
{
    return qobject_cast<WrappedComboBoxDropdown *>(QApplication::activePopupWidget());
}

} // namespace

TEST(WrappedComboBoxTest, StartsWithAnEmptyTextAndItsTitlePlaceholder)
{
    WrappedComboBox box;
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_TRUE(labelOf(box, "wcbTextLbl")->text().isEmpty());
    EXPECT_EQ(labelOf(box, "wcbTitleLbl")->text(), QStringLiteral("title"));
    EXPECT_TRUE(box.title().isEmpty());
}

// Index 9 is past the end, so setStrList falls back to the first entry, silently. After that two
// signals are expected: one for index 1 and one for the first "Canada". The repeated and the
// unknown text add none.
TEST(WrappedComboBoxTest, SettersAlwaysSignalAChangeAndShowTheWholeText)
{
    WrappedComboBox box;
    QSignalSpy spy(&box, &WrappedComboBox::currentChanged);
    box.setStrList(kRegions, 9);
    EXPECT_EQ(box.currentText(), QStringLiteral("Japan"));
    EXPECT_EQ(spy.count(), 0);

    box.setCurrentIndex(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(labelOf(box, "wcbTextLbl")->text(), kRegions.at(1));

    box.setCurrentText(QStringLiteral("Canada"));
    box.setCurrentText(QStringLiteral("Canada"));
    box.setCurrentText(QStringLiteral("Mars"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(box.currentIndex(), 2);
}

// Unlike the selection, the title signals even when it is set to the same text again.
TEST(WrappedComboBoxTest, TitleSignalsOnEveryCall)
{
    WrappedComboBox box;
    QSignalSpy spy(&box, &WrappedComboBox::titleChanged);
    box.setTitle(QStringLiteral("Region"));
    box.setTitle(QStringLiteral("Region"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(box.property("title").toString(), QStringLiteral("Region"));
    EXPECT_EQ(labelOf(box, "wcbTitleLbl")->text(), QStringLiteral("Region"));
}

TEST(WrappedComboBoxTest, DropdownMarksTheCurrentRowAndAChosenRowSignals)
{
    QWidget window;
    window.setGeometry(60, 80, 400, 100);
    auto *box = new WrappedComboBox(&window);
    box->setGeometry(0, 10, 370, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->setStrList(kRegions, 0);
    QSignalSpy spy(box, &WrappedComboBox::currentChanged);

    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 20));
    QPointer<WrappedComboBoxDropdown> dropdown = openDropdown();
    ASSERT_TRUE(dropdown);
    // The box starts at y = 80 + 10 on the screen; 39 reaches the last row of its height of 40,
    // and the popup lies 4 below that, at 133.
    EXPECT_EQ(dropdown->pos(), QPoint(60, 80 + 10 + 39 + 4));
    EXPECT_EQ(dropdown->width(), 370);
    EXPECT_EQ(labelOf(*box, "wcbArrowLbl")->property("style").toString(), QStringLiteral("active"));

    const auto rows = dropdown->findChildren<WrappedComboBoxDropdownItem *>();
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i) {
        auto *indicator = rows[i]->findChild<QLabel *>(QStringLiteral("indicatorLabel"));
        // Only the row of the current index, 0, shows its indicator.
        EXPECT_EQ(indicator->isHidden(), i != 0) << i;
        EXPECT_EQ(
            rows[i]->findChild<QLabel *>(QStringLiteral("textLabel"))->text(), kRegions.at(i));
    }

    QTest::mouseClick(rows.at(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The closed popup is deleted here, which the null pointer below confirms. By then the arrow
    // must have lost its active style.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropdown.isNull());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toString(), kRegions.at(1));
    EXPECT_TRUE(labelOf(*box, "wcbArrowLbl")->property("style").toString().isEmpty());
}
