/*
 * Exercises a single seed card: its value fields, sliders, link button, selection border and mouse
 * drags. User edits arrive as synthetic events and leave as recipeSeedCompChanged, which asks for
 * a change from one composition to another and which the fixture logs as text. Nothing here
 * applies those requests, so the tests can tell a requested value from a shown one. Tests of
 * dragging put their own executor in place of the drag loop, which would otherwise block.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedSliderWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"
#include "support/PointerEvents.h"

namespace {

using qovtest::sendMouse;

// Six significant digits hide floating-point residue, so a weight computed as 7 percent compares
// as "0.07".
QString describe(const SingerCompositionInfo &c)
{
    return QStringLiteral("%1/%2%3").arg(QString::number(c.timbre, 'g', 6),
        QString::number(c.style, 'g', 6), c.lock ? QStringLiteral(" L") : QString());
}

// Starts editing a value field, types the text and presses Return.
void commitText(RecipeClickToEditWidget *field, const QString &text)
{
    // The parts are found by object name, so renaming them in the widget breaks this helper.
    auto *label = field->findChild<QLabel *>(QStringLiteral("textLabel"));
    auto *edit = field->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    // A failed ASSERT leaves this helper but not the calling test, which goes on and fails on its
    // own expectations.
    ASSERT_TRUE(label && edit);
    // The press on the label opens the editor; Return then commits the text.
    sendMouse(label, QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A slider point for a value: sliders are 64 pixels high.
QPointF sliderPoint(const RecipeSeedSliderWidget *slider, bool up, int value)
{
    // Timbre fills upwards and style downwards. At a height of 64, value 75 lies at y = 16 on the
    // timbre slider and at y = 48 on the style slider.
    const double h = slider->height();
    return QPointF(7, up ? h * (100 - value) / 100.0 : h * value / 100.0);
}

void dragSlider(RecipeSeedSliderWidget *slider, bool up, int pressAt, int releaseAt)
{
    sendMouse(slider, QEvent::MouseButtonPress, sliderPoint(slider, up, pressAt), Qt::LeftButton,
        Qt::LeftButton);
    // A move has no button of its own; the held left button is passed as the state instead.
    sendMouse(slider, QEvent::MouseMove, sliderPoint(slider, up, releaseAt), Qt::NoButton,
        Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, sliderPoint(slider, up, releaseAt),
        Qt::LeftButton, Qt::NoButton);
}

// A seed 5 shown at timbre t and style s, as the area loads one; every request is logged.
class RecipeSeedWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { makeSeed(); }
    // The executor is static and the test lambdas refer to local variables, so it must not outlive
    // the test.
    void TearDown() override { RecipeSeedWidget::setDragExecutorForTest({}); }

    // A field left in editing commits again when it loses the focus: a fresh widget per case.
    void makeSeed()
    {
        seed = std::make_unique<RecipeSeedWidget>();
        seed->setSeedCode(5);
        // The widget is also the context object, so the connection ends with it when makeSeed
        // replaces the widget.
        QObject::connect(seed.get(), &RecipeSeedWidget::recipeSeedCompChanged, seed.get(),
            [this](const SingerCompositionInfo &from, const SingerCompositionInfo &to) {
                EXPECT_EQ(from.code, 5);
                EXPECT_EQ(to.code, 5);
                requests << describe(from) + " -> " + describe(to);
            });
        seed->show();
    }

    // Sets each shown value together with its pre-value, the start from which a request is formed.
    // The link comes last because linking makes style follow timbre: show(30, 40, true) ends at
    // 30/30.
    void show(int timbre, int style, bool link)
    {
        seed->setTimbreValue(timbre);
        seed->setTimbrePreValue(timbre);
        seed->setStyleValue(style);
        seed->setStylePreValue(style);
        seed->setLinkOn(link);
    }

    std::unique_ptr<RecipeSeedWidget> seed;
    QStringList requests;
};

} // namespace

TEST(RecipeSeedPercentTest, ShownPercentIsTheIntegerPartAtSixDigits)
{
    // Plain truncation would fail here: 0.29 * 100 is 28.999999999999996 in binary and would show
    // 28. Rounding to six digits first gives 29, and turns 99.9999997 into 100, while 12.5 still
    // truncates to 12. Weights outside 0 to 1 are clamped.
    const QList<std::pair<double, int>> cases = {{0.29, 29}, {0.57, 57}, {0.58, 58}, {0.125, 12},
        {0.999999997, 100}, {0.0, 0}, {1.0, 100}, {1.5, 100}, {-0.2, 0}};
    for (const auto &[weight, percent] : cases)
        EXPECT_EQ(RecipeSeedWidget::percentOf(weight), percent) << weight;
}

TEST_F(RecipeSeedWidgetTest, EditsRequestTheirChange)
{
    struct Case
    {
        const char *name;
        int timbre, style;
        bool link;
        // Takes the widget as an argument because each case runs on a newly made one.
        std::function<void(RecipeSeedWidget *)> edit;
        QStringList expected;
    };
    // Typed text is clamped before it is compared, so 150 on a timbre of 100 asks for nothing. A
    // slider drag yields one request on release, from the pre-value and not from the pressed
    // point: pressing at 33 and releasing at 40 gives 0.25 to 0.4. Linking copies timbre onto
    // style, and unlinking keeps both weights.
    const QList<Case> cases = {
        {"timbre text over 100", 30, 40, false,
            [](RecipeSeedWidget *w) { commitText(w->timbreField(), "150"); }, {"0.3/0.4 -> 1/0.4"}},
        {"timbre text 0", 30, 40, false,
            [](RecipeSeedWidget *w) { commitText(w->timbreField(), "0"); }, {"0.3/0.4 -> 0/0.4"}},
        {"linked timbre text", 30, 30, true,
            [](RecipeSeedWidget *w) { commitText(w->timbreField(), "80"); },
            {"0.3/0.3 L -> 0.8/0.8 L"}},
        {"style text", 30, 40, false, [](RecipeSeedWidget *w) { commitText(w->styleField(), "7"); },
            {"0.3/0.4 -> 0.3/0.07"}},
        {"text equal to the mix", 100, 40, false,
            [](RecipeSeedWidget *w) { commitText(w->timbreField(), "150"); }, {}},
        {"style slider 25 to 40", 30, 25, false,
            [](RecipeSeedWidget *w) { dragSlider(w->styleSlider(), false, 33, 40); },
            {"0.3/0.25 -> 0.3/0.4"}},
        {"linked timbre slider to 70", 30, 30, true,
            [](RecipeSeedWidget *w) { dragSlider(w->timbreSlider(), true, 50, 70); },
            {"0.3/0.3 L -> 0.7/0.7 L"}},
        {"release at the pre-value", 30, 40, false,
            [](RecipeSeedWidget *w) { dragSlider(w->timbreSlider(), true, 60, 30); }, {}},
        {"linked style slider", 30, 30, true,
            [](RecipeSeedWidget *w) { dragSlider(w->styleSlider(), false, 10, 80); }, {}},
        {"link on", 30, 40, false, [](RecipeSeedWidget *w) { w->linkButton()->click(); },
            {"0.3/0.4 -> 0.3/0.3 L"}},
        {"link off", 30, 30, true, [](RecipeSeedWidget *w) { w->linkButton()->click(); },
            {"0.3/0.3 L -> 0.3/0.3"}},
    };
    for (const Case &c : cases) {
        requests.clear();
        makeSeed();
        show(c.timbre, c.style, c.link);
        c.edit(seed.get());
        EXPECT_EQ(requests, c.expected) << c.name;
    }
}

TEST_F(RecipeSeedWidgetTest, FieldsKeepTheirTextUntilTheMixComesBack)
{
    show(30, 40, false);
    commitText(seed->timbreField(), "90");
    // The commit only sends a request, so the shown value stays at 30 until someone sets the new
    // one.
    EXPECT_EQ(seed->getTimbreValue(), 30);
    // A click on the link asks only; the mix's lock shows until it is applied.
    seed->linkButton()->click();
    EXPECT_FALSE(seed->isLinkOn());
}

TEST_F(RecipeSeedWidgetTest, DoubleClickOnASliderRequestsZero)
{
    show(30, 40, false);
    RecipeSeedSliderWidget *slider = seed->timbreSlider();
    const QPointF at = sliderPoint(slider, true, 30);
    sendMouse(slider, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    // The release that ends the double click must not add a second request.
    sendMouse(slider, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(requests, QStringList({"0.3/0.4 -> 0/0.4"}));
}

TEST_F(RecipeSeedWidgetTest, LinkedStyleFollowsAndIgnoresInput)
{
    show(30, 40, true);
    // Linking has overwritten the 40 passed to show.
    EXPECT_EQ(seed->getStyleValue(), 30);
    EXPECT_EQ(seed->styleSlider()->opacity(), 0.5);
    EXPECT_FALSE(seed->styleField()->isEditEnabled());
    seed->setTimbreValue(60);
    EXPECT_EQ(seed->getStyleValue(), 60);
    EXPECT_EQ(seed->styleSlider()->getValue(), 60);

    QSignalSpy live(seed.get(), &RecipeSeedWidget::syncSliderValue);
    QSignalSpy stopped(seed->styleSlider(), &RecipeSeedSliderWidget::sliderStopped);
    dragSlider(seed->styleSlider(), false, 10, 90);
    // The press and move on the linked style slider are ignored, so no live value goes out.
    EXPECT_EQ(live.count(), 0);
    EXPECT_EQ(seed->styleSlider()->getValue(), 60);
    // The stop signal is still sent on release, with the unchanged value 60, so a receiver cannot
    // take it as proof of a change.
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.at(0).at(0).toInt(), 60);
}

TEST_F(RecipeSeedWidgetTest, LiveSliderValuesShowWithoutARequest)
{
    show(30, 30, true);
    QSignalSpy live(seed.get(), &RecipeSeedWidget::syncSliderValue);
    RecipeSeedSliderWidget *slider = seed->timbreSlider();
    sendMouse(slider, QEvent::MouseButtonPress, sliderPoint(slider, true, 50), Qt::LeftButton,
        Qt::LeftButton);
    sendMouse(
        slider, QEvent::MouseMove, sliderPoint(slider, true, 75), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(seed->getTimbreValue(), 75);
    EXPECT_EQ(seed->getStyleValue(), 75);
    // The press already counts as a live value: 50 from the press and 75 from the move.
    ASSERT_EQ(live.count(), 2);
    EXPECT_EQ(live.at(1).at(0).toInt(), 75);
    // The button is still held, and a request waits for the release.
    EXPECT_TRUE(requests.isEmpty());
    // Beyond the ends reads as 0 and 100.
    sendMouse(slider, QEvent::MouseMove, QPointF(7, -30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->getValue(), 100);
    sendMouse(slider, QEvent::MouseMove, QPointF(7, 300), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider->getValue(), 0);
}

TEST_F(RecipeSeedWidgetTest, SettingTheShownValueChangesNothing)
{
    show(30, 40, false);
    QSignalSpy live(seed.get(), &RecipeSeedWidget::syncSliderValue);
    seed->timbreSlider()->setValue(80); // a bar out of step with the field
    seed->setTimbreValue(30);
    // Setting the value that the field already shows returns before it reaches the bar, so the bar
    // stays at 80. The next call, with 31, differs and brings both back in step.
    EXPECT_EQ(seed->timbreSlider()->getValue(), 80);
    seed->setTimbreValue(31);
    EXPECT_EQ(seed->timbreSlider()->getValue(), 31);
    // Values set from code are not reported as live input, which keeps a receiver that sets values
    // in response from looping.
    EXPECT_EQ(live.count(), 0);
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(RecipeSeedWidgetTest, LongNameIsElidedInTheMiddle)
{
    const QString name = QStringLiteral("A very long seed name indeed");
    seed->setSeedName(name);
    const QLabel *label = seed->findChild<QLabel *>(QStringLiteral("seedNameLabel"));
    ASSERT_NE(label, nullptr);
    const QString shown = seed->shownSeedName();
    // The expected text is measured with the label's own font, so the check does not depend on
    // which fonts are installed. The name gets 60 pixels.
    EXPECT_EQ(shown, QFontMetrics(label->font()).elidedText(name, Qt::ElideMiddle, 60));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith('A'));
    // Eliding affects the display alone; the full name is kept.
    EXPECT_EQ(seed->getSeedName(), name);
}

TEST_F(RecipeSeedWidgetTest, SelectionColoursTheCard)
{
    seed->setSelected(true);
    // The whole style sheet is compared, so each change must replace the previous rule and not
    // append to it.
    EXPECT_EQ(seed->card()->styleSheet(), "#rswMainWid{border: 1px solid #FFFFFF;}");
    seed->setSelected(false);
    EXPECT_EQ(seed->card()->styleSheet(), "#rswMainWid{border: 1px solid #343740;}");
}

TEST_F(RecipeSeedWidgetTest, ADragStartsOnTheFirstMovePastTheStartDistance)
{
    QList<QByteArray> drags;
    RecipeSeedWidget::setDragExecutorForTest([&drags](QDrag *drag) {
        // The bytes are copied out at once, because the mime data belongs to the drag and goes
        // with it.
        drags << drag->mimeData()->data(QString::fromLatin1(RecipeSeedMimeData::kRecipeSeedFormat));
        return Qt::MoveAction;
    });
    QSignalSpy dragging(seed.get(), &RecipeSeedWidget::seedDragging);
    QSignalSpy pressed(seed.get(), &RecipeSeedWidget::mousePressed);
    // Taken from the application instead of a fixed number, so the limits below hold on any
    // platform setting.
    const int distance = QApplication::startDragDistance();
    const QPointF start(40, 30); // on the picture
    sendMouse(seed.get(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(drags.isEmpty()) << "not on the press";
    sendMouse(seed.get(), QEvent::MouseMove, start + QPointF(distance - 1, 0), Qt::NoButton,
        Qt::LeftButton);
    EXPECT_TRUE(drags.isEmpty());
    // Exactly the start distance is enough; the move one pixel shorter was not.
    sendMouse(
        seed.get(), QEvent::MouseMove, start + QPointF(distance, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(RecipeSeedMimeData::readRecipeSeed(drags.at(0)), 5);
    // The drag is announced before the executor runs and its end afterwards, giving true and then
    // false.
    ASSERT_EQ(dragging.count(), 2);
    EXPECT_TRUE(dragging.at(0).at(0).toBool());
    EXPECT_FALSE(dragging.at(1).at(0).toBool());

    // One press, one drag.
    sendMouse(seed.get(), QEvent::MouseMove, start + QPointF(3 * distance, 0), Qt::NoButton,
        Qt::LeftButton);
    EXPECT_EQ(drags.size(), 1);
    sendMouse(seed.get(), QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    // Shift and Control presses select without arming a drag.
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        sendMouse(
            seed.get(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifier);
        sendMouse(seed.get(), QEvent::MouseMove, start + QPointF(3 * distance, 0), Qt::NoButton,
            Qt::LeftButton, modifier);
        sendMouse(seed.get(), QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(drags.size(), 1);
    }
    sendMouse(seed.get(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // A vertical move counts towards the distance as well.
    sendMouse(
        seed.get(), QEvent::MouseMove, start + QPointF(0, distance), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags.size(), 2) << "a new plain press arms again";
    // The four presses are plain, Shift, Control and plain; the second signal argument carries the
    // modifier.
    ASSERT_EQ(pressed.count(), 4);
    EXPECT_EQ(pressed.at(1).at(1).value<Qt::KeyboardModifier>(), Qt::ShiftModifier);
    EXPECT_EQ(pressed.at(2).at(1).value<Qt::KeyboardModifier>(), Qt::ControlModifier);
}

TEST_F(RecipeSeedWidgetTest, StripBesideTheCardNeitherSelectsNorDrags)
{
    int drags = 0;
    RecipeSeedWidget::setDragExecutorForTest([&drags](QDrag *) {
        ++drags;
        return Qt::MoveAction;
    });
    QSignalSpy pressed(seed.get(), &RecipeSeedWidget::mousePressed);
    sendMouse(
        seed.get(), QEvent::MouseButtonPress, QPointF(3, 100), Qt::LeftButton, Qt::LeftButton);
    // The move runs 37 pixels onto the card, so a press that had armed a drag would start one
    // here.
    sendMouse(seed.get(), QEvent::MouseMove, QPointF(40, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(drags, 0);
}

TEST_F(RecipeSeedWidgetTest, DragCursorFollowsTheRatio)
{
    seed->setSeedName(QStringLiteral("Seed"));
    EXPECT_FALSE(seed->dragCursor().isNull());
    // The cursor picture follows the widget's device pixel ratio, so it keeps its size and
    // sharpness on scaled screens.
    EXPECT_EQ(seed->dragCursorRatio(), seed->devicePixelRatioF());
}
