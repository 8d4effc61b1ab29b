/*
 * Checks the combo box, its popup list and the rows in that list. The plain tests set lists,
 * indexes and texts on a box that is never shown and count currentChanged signals. The fixture
 * tests show the box in a window at a fixed place, press it, and find the popup through
 * QApplication. A closed popup is deleted later, so deferred deletions are flushed before a test
 * checks that it is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdown.h"
#include "Base/UIKit/ComboBox/CommonComboBoxDropdownItem.h"

namespace {

const QStringList kBufferSizes
    = {QStringLiteral("128"), QStringLiteral("256"), QStringLiteral("512")};

// Finds the label by its object name, so renaming it in the box breaks these tests. The label may
// hold a shortened text, unlike currentText().
QLabel *textLabelOf(CommonComboBox &box)
{
    return box.findChild<QLabel *>(QStringLiteral("ccbTextLbl"));
}

QLabel *arrowOf(CommonComboBox &box)
{
    return box.findChild<QLabel *>(QStringLiteral("ccbArrowLbl"));
}

// Null when no popup is open or when the active one is of another type.
CommonComboBoxDropdown *openDropdown()
{
    return qobject_cast<CommonComboBoxDropdown *>(QApplication::activePopupWidget());
}

// Runs a function when the watched widget hides.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(std::function<void()> onHide)
        : m_onHide(std::move(onHide))
    { }

    // The function runs before the widget handles the event itself. The event is passed on, so the
    // hiding goes ahead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_onHide();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onHide;
};

// The tests do not return to an event loop that would delete such objects, so this does it at a
// known point.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window at a known place with the combo box at its top-left.
class CommonComboBoxShownTest : public ::testing::Test
{
protected:
    // The expected popup positions follow from these numbers: the box's top-left lies at (40, 100)
    // on the screen and its size is 200 x 30.
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(40, 100, 300, 120);
        m_box = new CommonComboBox(m_window.get());
        m_box->setGeometry(0, 0, 200, 30);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        // Some tests end with the dropdown open. It is closed and deleted while the window still
        // exists, so that the next test does not find it as the active popup.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        flushDeferredDeletes();
    }

    void press() { QTest::mousePress(m_box, Qt::LeftButton, {}, QPoint(20, 15)); }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it must not be deleted here.
    CommonComboBox *m_box = nullptr;
};

} // namespace

TEST(CommonComboBoxTest, StartsEmptyWithItsPlaceholder)
{
    CommonComboBox box;
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(textLabelOf(box)->text(), QStringLiteral("TextLabel"));
    EXPECT_EQ(arrowOf(box)->size(), QSize(8, 8));
    EXPECT_TRUE(box.testAttribute(Qt::WA_TranslucentBackground));
}

// With three strings the valid indexes are 0 to 2. The values 5, -1 and 3, which is just past the
// end, all select the first string, and none of the cases signals.
TEST(CommonComboBoxTest, SetStrListSelectsSilentlyAndFallsBackToTheFirst)
{
    const struct
    {
        int index;
        const char *expected;
    } cases[] = {{5, "128"}, {-1, "128"}, {3, "128"}, {2, "512"}};
    for (const auto &c : cases) {
        CommonComboBox box;
        QSignalSpy spy(&box, &CommonComboBox::currentChanged);
        box.setStrList(kBufferSizes, c.index);
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.expected)) << c.index;
        EXPECT_EQ(textLabelOf(box)->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST(CommonComboBoxTest, SettersSignalOnlyWithNotifyAndAChange)
{
    CommonComboBox box;
    box.setStrList(kBufferSizes, 0);
    QSignalSpy spy(&box, &CommonComboBox::currentChanged);

    box.setCurrentIndex(1, false);
    EXPECT_EQ(box.currentText(), QStringLiteral("256"));
    EXPECT_EQ(spy.count(), 0);
    box.setCurrentIndex(2, true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("512"));
    // The same index, one past the end and a negative one: none changes the selection or adds a
    // signal.
    box.setCurrentIndex(2, true);
    box.setCurrentIndex(7, true);
    box.setCurrentIndex(-1, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(box.currentIndex(), 2);

    box.setCurrentText(QStringLiteral("128"), true);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(box.currentIndex(), 0);
    // A text that is not in the list is refused, and both the label and the selection stay.
    box.setCurrentText(QStringLiteral("1024"), true);
    EXPECT_EQ(box.currentText(), QStringLiteral("128"));
    EXPECT_EQ(textLabelOf(box)->text(), QStringLiteral("128"));
    EXPECT_EQ(spy.count(), 2);
}

// The index is found from the current text. Choosing index 2 selects "Out", which is first found
// at 0, and choosing it again is no change of text, so there is no signal.
TEST(CommonComboBoxTest, AStringListedTwiceReportsItsFirstCopy)
{
    CommonComboBox box;
    box.setStrList({QStringLiteral("Out"), QStringLiteral("In"), QStringLiteral("Out")}, 2);
    EXPECT_EQ(box.currentIndex(), 0);
    QSignalSpy spy(&box, &CommonComboBox::currentChanged);
    box.setCurrentIndexImpl(2, true);
    EXPECT_EQ(spy.count(), 0);
}

// Clearing the list is silent too. A text of the old list can no longer be chosen, and with no
// rows to show the dropdown does not open.
TEST(CommonComboBoxTest, AnEmptyListClearsTheText)
{
    CommonComboBox box;
    box.setStrList(kBufferSizes, 1);
    QSignalSpy spy(&box, &CommonComboBox::currentChanged);
    box.setStrList({}, 0);
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_TRUE(textLabelOf(box)->text().isEmpty());
    box.setCurrentText(QStringLiteral("256"), true);
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_EQ(spy.count(), 0);
    box.showDropdown();
    EXPECT_EQ(openDropdown(), nullptr);
}

TEST(CommonComboBoxTest, LongTextIsElidedInTheMiddleToTheWidthLess28)
{
    CommonComboBox box;
    box.resize(200, 30);
    const QString longText
        = QStringLiteral("USB Audio Interface with a very long device name, channel 1 and 2");
    box.setStrList({longText}, 0);
    QLabel *label = textLabelOf(box);
    EXPECT_EQ(label->font().pixelSize(), 13);
    // The room for text is the width less 28: 200 - 28 = 172 here and 300 - 28 = 272 after the
    // resize.
    const QString expected = QFontMetrics(label->font()).elidedText(longText, Qt::ElideMiddle, 172);
    EXPECT_EQ(label->text(), expected);
    EXPECT_NE(label->text(), longText);
    EXPECT_EQ(box.currentText(), longText);

    // Given its width later (by a layout), the box elides anew.
    box.resize(300, 30);
    // Qt holds back the resize event of a widget that is not shown, so it is sent by hand.
    QResizeEvent resize(QSize(300, 30), QSize(200, 30));
    QCoreApplication::sendEvent(&box, &resize);
    EXPECT_EQ(
        label->text(), QFontMetrics(label->font()).elidedText(longText, Qt::ElideMiddle, 272));
}

// The state is kept in the label's "st" property as well as in its colour: inactive lowers the
// alpha of the white text to 0x4D, which is 77 of 255. Activating again must undo both and let
// presses through.
TEST_F(CommonComboBoxShownTest, InactiveDimsTheTextAndIgnoresPresses)
{
    m_box->setStrList(kBufferSizes, 0);
    QLabel *label = textLabelOf(*m_box);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));

    m_box->setComboBoxActive(false);
    EXPECT_EQ(label->property("st").toString(), QStringLiteral("inactive"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF, 0x4D));
    press();
    EXPECT_EQ(openDropdown(), nullptr);

    m_box->setComboBoxActive(true);
    EXPECT_TRUE(label->property("st").toString().isEmpty());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
    press();
    EXPECT_NE(openDropdown(), nullptr);
}

TEST_F(CommonComboBoxShownTest, DropdownOpensBelowAsWideAsTheBox)
{
    m_box->setStrList(kBufferSizes, 1);
    press();
    CommonComboBoxDropdown *dropdown = openDropdown();
    ASSERT_TRUE(dropdown);
    // The box's last row is at y = 100 + 29 = 129, and the popup starts 4 below it, at 133. Its
    // left edge is the box's own.
    EXPECT_EQ(dropdown->pos(), QPoint(40, 133));
    EXPECT_EQ(dropdown->width(), 200);
    EXPECT_EQ(dropdown->height(), 121);
    EXPECT_EQ(arrowOf(*m_box)->property("st").toString(), QStringLiteral("active"));

    const auto rows = dropdown->findChildren<CommonComboBoxDropdownItem *>();
    ASSERT_EQ(rows.size(), 3);
    for (auto *row : rows)
        EXPECT_EQ(row->width(), 200);

    // The arrow must fall back to its resting look once the popup has gone, however it was closed.
    dropdown->close();
    flushDeferredDeletes();
    EXPECT_TRUE(arrowOf(*m_box)->property("st").toString().isEmpty());
}

// Choosing the current row closes the popup without a signal; choosing another reports its index
// and text. The QPointer turns null when the popup is really deleted.
TEST_F(CommonComboBoxShownTest, ChoosingARowSignalsUnlessItIsTheCurrentOne)
{
    m_box->setStrList(kBufferSizes, 0);
    m_box->setCurrentIndex(1, false);
    QSignalSpy spy(m_box, &CommonComboBox::currentChanged);

    press();
    QPointer<CommonComboBoxDropdown> dropdown = openDropdown();
    ASSERT_TRUE(dropdown);
    auto rows = dropdown->findChildren<CommonComboBoxDropdownItem *>();
    QTest::mouseClick(rows.at(1), Qt::LeftButton, {}, QPoint(10, 10));
    flushDeferredDeletes();
    EXPECT_TRUE(dropdown.isNull());
    EXPECT_EQ(spy.count(), 0);

    press();
    dropdown = openDropdown();
    ASSERT_TRUE(dropdown);
    // The rows of the first popup died with it, so the new popup's rows are fetched anew.
    rows = dropdown->findChildren<CommonComboBoxDropdownItem *>();
    QTest::mouseClick(rows.at(2), Qt::LeftButton, {}, QPoint(10, 10));
    flushDeferredDeletes();
    EXPECT_TRUE(dropdown.isNull());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("512"));
}

// Qt can replay the press that closes a popup to the widget under it, which here would open the
// dropdown again at once. The popup must therefore have WA_NoMouseReplay set.
TEST_F(CommonComboBoxShownTest, PressingTheBoxWhileOpenOnlyClosesThePopup)
{
    m_box->setStrList(kBufferSizes, 0);
    press();
    QPointer<CommonComboBoxDropdown> dropdown = openDropdown();
    ASSERT_TRUE(dropdown);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dropdown));

    bool noReplayWhenHidden = false;
    // The attribute is read at the moment of hiding, because the popup is deleted before the test
    // could ask it afterwards.
    HideWatcher watcher(
        [&] { noReplayWhenHidden = dropdown->testAttribute(Qt::WA_NoMouseReplay); });
    dropdown->installEventFilter(&watcher);

    // Through the window system, as the user's press would come.
    const QPoint global = m_box->mapToGlobal(QPoint(20, 15));
    QWindow *window = dropdown->windowHandle();
    // The press goes to the popup's window, which receives the mouse while open, but at a point
    // outside it: global (60, 115) is (20, -18) from a popup at (40, 133).
    QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(20, 15));
    flushDeferredDeletes();
    EXPECT_TRUE(dropdown.isNull());
    EXPECT_TRUE(noReplayWhenHidden);
    EXPECT_EQ(openDropdown(), nullptr);
}

// Each row adds 34 to a base of 19, so three rows give 121 and six give 223. Ten rows are all
// created but the height stays at 223.
TEST(CommonComboBoxDropdownTest, HeightShowsAtMostSixRows)
{
    const struct
    {
        int strings;
        int height;
    } cases[] = {{1, 53}, {3, 121}, {6, 223}, {10, 223}};
    for (const auto &c : cases) {
        QStringList list;
        for (int i = 0; i < c.strings; ++i)
            list << QStringLiteral("Item %1").arg(i);
        auto *dropdown = new CommonComboBoxDropdown();
        dropdown->setStrList(list, list.first());
        EXPECT_EQ(dropdown->height(), c.height) << c.strings;
        EXPECT_EQ(dropdown->findChildren<CommonComboBoxDropdownItem *>().size(), c.strings);
        // Never shown or closed, so it is deleted by hand.
        delete dropdown;
    }
}

// A null current text makes setStrList leave the dropdown as it was. This one lives on the stack
// and has WA_DeleteOnClose, so it must not be closed here.
TEST(CommonComboBoxDropdownTest, NoCurrentTextMakesNoRows)
{
    CommonComboBoxDropdown dropdown;
    const int before = dropdown.height();
    dropdown.setStrList(kBufferSizes, QString());
    EXPECT_TRUE(dropdown.findChildren<CommonComboBoxDropdownItem *>().isEmpty());
    EXPECT_EQ(dropdown.height(), before);
    EXPECT_TRUE(dropdown.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(dropdown.windowFlags().testFlag(Qt::Popup));
}

TEST(CommonComboBoxDropdownItemTest, CheckedRowsShowTheMarkAndLeaveLessRoomForText)
{
    const QString longText = QStringLiteral("Built-in Output Speakers, Headphones and Line Out");
    for (bool checked : {false, true}) {
        CommonComboBoxDropdownItem row;
        row.setFixedWidth(160);
        row.setItemCheck(checked);
        row.setTextLabel(4, longText);
        EXPECT_EQ(row.height(), 33);
        EXPECT_EQ(row.findChild<QWidget *>(QStringLiteral("frame"))->isHidden(), !checked);
        EXPECT_EQ(row.findChild<QWidget *>(QStringLiteral("frame_2"))->isHidden(), !checked);
        auto *label = row.findChild<QLabel *>(QStringLiteral("textLabel"));
        EXPECT_EQ(label->font().pixelSize(), 11);
        // The mark takes 40 of the 160 pixels from a checked row's text.
        const int room = checked ? 120 : 160;
        EXPECT_EQ(
            label->text(), QFontMetrics(label->font()).elidedText(longText, Qt::ElideMiddle, room))
            << checked;

        QSignalSpy spy(&row, &CommonComboBoxDropdownItem::itemClicked);
        // Only the left button's release counts, and the signal carries the index given to
        // setTextLabel.
        QTest::mouseRelease(&row, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), 4);
    }
}
