/*
 * Tests the row of parameter tabs, the single tab and the fold button through clicks, direct calls
 * and rendered pixels. The fixture builds a row over the edit state and connects the row's two
 * signals to it, so a click travels from tab to row to state, while a change made on the state
 * must come back to the row. Helpers read the checked, watched and dotted tabs as lists in row
 * order, and the tests compare those lists whole. The row is built after the state and destroyed
 * before it. The tests of single controls need no state and work on widgets that are not shown.
 */
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>

#include <memory>
#include <stdexcept>

#include "../FacePFixture.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabsArea.h"
#include "support/ColourProbe.h"

using FaceP::Category;

namespace {

// Kept in the order of the tabs in the row, because the tests compare this list directly with what
// dots() collects from left to right.
const QList<Category> kCurveCategories
    = {FaceP::PA_Air, FaceP::PA_Falsetto, FaceP::PA_Tension, FaceP::PA_Energy};

// The buffer holds logical size times dpr pixels, so 10 by 10 at dpr 2 gives 20 by 20, while
// painters still work in logical units. The fill is needed because a new QImage has undefined
// contents.
QImage transparentImage(QSize logical, qreal dpr)
{
    QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

// Passing DrawChildren alone leaves out the window background, so whatever the widget does not
// paint stays transparent and the alpha checks can see it. The pixels of the result are device
// pixels: at dpr 2 a logical position must be doubled before it is read.
QImage rendered(QWidget *widget, qreal dpr)
{
    QImage image = transparentImage(widget->size(), dpr);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Largest channel difference (alpha included) between two images of one size.
int imageDistance(const QImage &a, const QImage &b)
{
    // The loops run over the size of a, so b must be at least as large. Equal images give 0, and
    // an opaque pixel against a fully transparent one gives 255 through the alpha term.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            worst = std::max(
                {worst, qovtest::channelDistance(ca, cb), std::abs(ca.alpha() - cb.alpha())});
        }
    }
    return worst;
}

} // namespace

// A tab row of its own over the fixture's live state, wired to the state as the panel wires
// its own: the checked tab is the state's front, the watched one its back.
class FacePTabsTest : public FacePFixture
{
protected:
    // The base runs first because the row is constructed on m_state. A failed wait for exposure is
    // fatal here, and GoogleTest then skips the test body, so no test clicks on a window that is
    // not up.
    void SetUp() override
    {
        FacePFixture::SetUp();
        m_area = std::make_unique<FacePTabsArea>(m_state.get());
        wireToState();
        m_area->resize(900, m_area->sizeHint().height());
        m_area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
    }

    // Connects only the direction from row to state. The other direction needs no connection here,
    // and RowFollowsTheStateBack checks that it works.
    void wireToState()
    {
        SingPatternEditState *state = m_state.get();
        QObject::connect(m_area.get(), &FacePTabsArea::currParameterChanged, state,
            &SingPatternEditState::setParamsFront);
        QObject::connect(m_area.get(), &FacePTabsArea::watchingParameterChanged, state,
            &SingPatternEditState::setParamsBack);
    }

    // The row was given a raw pointer to the state, so it is destroyed before the base releases
    // its own objects.
    void releaseBeforeEditor() override
    {
        m_area.reset();
        FacePFixture::releaseBeforeEditor();
    }

    // Throws because a fatal GoogleTest assertion cannot be used in a function that returns a
    // value. The exception ends the test, where a null pointer would be dereferenced by the
    // caller.
    FacePTabControl *tab(Category category)
    {
        FacePTabControl *t = m_area->tabOf(category);
        if (!t)
            throw std::runtime_error("no tab for the category");
        return t;
    }

    // A click on the tab's top strip, away from the eye and the name.
    void clickTab(Category category, Qt::MouseButton button = Qt::LeftButton)
    {
        FacePTabControl *t = tab(category);
        QTest::mouseClick(t, button, Qt::NoModifier, QPoint(t->width() / 2, 2));
    }

    // The user hovers the tab, which shows its eye, then clicks the eye.
    void clickEye(Category category)
    {
        FacePTabControl *t = tab(category);
        // Without the hover the eye of an unwatched tab is hidden and the visibility check below
        // would fail. A failed ASSERT leaves this helper only; the calling test goes on, with the
        // tab still hovered.
        t->setHovering(true);
        auto *eye = t->findChild<QPushButton *>(QStringLiteral("eyesBtn"));
        ASSERT_TRUE(eye);
        ASSERT_TRUE(eye->isVisible());
        QTest::mouseClick(eye, Qt::LeftButton);
        // Ending the hover lets the caller see whether watching alone keeps the eye shown.
        t->setHovering(false);
    }

    // Returns a list rather than one category so that two tabs checked at once, or none, would
    // show up in a comparison. The category is found again from the tab's parameter name.
    QList<Category> checkedTabs() const
    {
        QList<Category> checked;
        for (FacePTabControl *t : m_area->tabs()) {
            if (t->isChecked())
                checked << FaceP::getParameterFromName(t->parameterName());
        }
        return checked;
    }
    QList<Category> watchingTabs() const
    {
        QList<Category> watching;
        for (FacePTabControl *t : m_area->tabs()) {
            if (t->isWatching())
                watching << FaceP::getParameterFromName(t->parameterName());
        }
        return watching;
    }
    QList<Category> dots() const
    {
        QList<Category> shown;
        for (FacePTabControl *t : m_area->tabs()) {
            if (t->isChanged())
                shown << FaceP::getParameterFromName(t->parameterName());
        }
        return shown;
    }

    // An empty spy gives PA_None, the same answer as a reported PA_None. A test that expects
    // PA_None must therefore first check that something was emitted.
    static Category lastCategory(const QSignalSpy &spy)
    {
        return spy.isEmpty() ? FaceP::PA_None : spy.last().at(0).value<Category>();
    }

    std::unique_ptr<FacePTabsArea> m_area;
};

// Pins the state before any click: the order of the tabs, breath checked, nothing watched, no
// dots, and the fold button in its plain look.
TEST_F(FacePTabsTest, RowStartsOnBreathWithTheCurveTabsWatchable)
{
    QList<Category> order;
    for (FacePTabControl *t : m_area->tabs()) {
        const Category c = FaceP::getParameterFromName(t->parameterName());
        order << c;
        // Breath is the one tab that cannot be watched. Formant can, although it is not among the
        // curve categories that get dots.
        EXPECT_EQ(t->isWatchable(), c != FaceP::PA_Breath) << c;
        // isHidden tells whether the eye itself was hidden; isVisible would also depend on its
        // parents being shown.
        EXPECT_TRUE(t->findChild<QPushButton *>(QStringLiteral("eyesBtn"))->isHidden()) << c;
    }
    EXPECT_EQ(order,
        (QList<Category> {FaceP::PA_Breath, FaceP::PA_Air, FaceP::PA_Falsetto, FaceP::PA_Tension,
            FaceP::PA_Energy, FaceP::PA_Formant}));
    EXPECT_EQ(checkedTabs(), QList<Category> {FaceP::PA_Breath});
    EXPECT_EQ(m_area->currParameter(), FaceP::PA_Breath);
    EXPECT_EQ(m_area->watchingParameter(), FaceP::PA_None);
    EXPECT_TRUE(dots().isEmpty());
    ASSERT_TRUE(m_area->foldControl());
    EXPECT_FALSE(m_area->foldControl()->isExpand());
}

TEST_F(FacePTabsTest, ClickChecksOneTabAndReportsEachChangeOnce)
{
    QSignalSpy front(m_area.get(), &FacePTabsArea::currParameterChanged);

    // Breath is checked from the start, so this click changes nothing and must stay silent.
    clickTab(FaceP::PA_Breath);
    EXPECT_EQ(front.count(), 0) << "the checked tab clicked again";

    clickTab(FaceP::PA_Energy);
    ASSERT_EQ(front.count(), 1);
    EXPECT_EQ(lastCategory(front), FaceP::PA_Energy);
    EXPECT_EQ(checkedTabs(), QList<Category> {FaceP::PA_Energy});
    EXPECT_EQ(m_state->paramsFront(), FaceP::PA_Energy);

    clickTab(FaceP::PA_Energy);
    EXPECT_EQ(front.count(), 1) << "a click never unchecks";

    // The right button checks a tab just as the left one does.
    clickTab(FaceP::PA_Formant, Qt::RightButton);
    ASSERT_EQ(front.count(), 2);
    EXPECT_EQ(lastCategory(front), FaceP::PA_Formant);
    EXPECT_EQ(checkedTabs(), QList<Category> {FaceP::PA_Formant});
}

TEST_F(FacePTabsTest, EyeMovesWatchingAndSecondClickEndsIt)
{
    QSignalSpy back(m_area.get(), &FacePTabsArea::watchingParameterChanged);
    QSignalSpy front(m_area.get(), &FacePTabsArea::currParameterChanged);

    clickEye(FaceP::PA_Air);
    EXPECT_EQ(lastCategory(back), FaceP::PA_Air);
    EXPECT_EQ(watchingTabs(), QList<Category> {FaceP::PA_Air});
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_Air);
    // The eye leaves the air tab's eye shown when the pointer leaves, the others hidden.
    EXPECT_FALSE(tab(FaceP::PA_Air)->findChild<QPushButton *>("eyesBtn")->isHidden());

    // Watching moves over in one click: the air tab stops being watched and, as it is not hovered,
    // loses its eye.
    clickEye(FaceP::PA_Tension);
    EXPECT_EQ(lastCategory(back), FaceP::PA_Tension);
    EXPECT_EQ(watchingTabs(), QList<Category> {FaceP::PA_Tension});
    EXPECT_EQ(m_area->watchingParameter(), FaceP::PA_Tension);
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_Tension);
    EXPECT_TRUE(tab(FaceP::PA_Air)->findChild<QPushButton *>("eyesBtn")->isHidden());

    // Cleared so that what follows speaks only for the second click on the same eye.
    back.clear();
    clickEye(FaceP::PA_Tension);
    // Needed before the next line, since lastCategory would also answer PA_None if no signal had
    // come.
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(lastCategory(back), FaceP::PA_None);
    EXPECT_TRUE(watchingTabs().isEmpty());
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_None);

    EXPECT_EQ(front.count(), 0) << "an eye click checks no tab";
    EXPECT_EQ(m_area->currParameter(), FaceP::PA_Breath);
}

// The checked tab may be the watched one as well.
TEST_F(FacePTabsTest, CheckedTabCanBeWatched)
{
    clickTab(FaceP::PA_Energy);
    clickEye(FaceP::PA_Energy);
    EXPECT_EQ(m_area->currParameter(), FaceP::PA_Energy);
    EXPECT_EQ(m_area->watchingParameter(), FaceP::PA_Energy);
}

TEST_F(FacePTabsTest, CategoriesWithoutAWatchableTabAreIgnored)
{
    QSignalSpy front(m_area.get(), &FacePTabsArea::currParameterChanged);
    QSignalSpy back(m_area.get(), &FacePTabsArea::watchingParameterChanged);
    // Starts from a tab other than the default, so a stray category that made the row fall back to
    // breath would be noticed. The signal of this click is then cleared away.
    clickTab(FaceP::PA_Tension);
    front.clear();

    // None of these has a tab in the row; the last is a plain number cast to the enum. The row
    // must answer null for them and treat the setters as no-ops.
    const QList<Category> strays = {FaceP::PA_None, FaceP::PA_Pronunciation, Category(8)};
    for (Category c : strays) {
        EXPECT_EQ(m_area->tabOf(c), nullptr) << c;
        m_area->setCurrParameter(c);
        m_area->setWatchingParamter(c);
        m_area->setParameterChanged(c, true);
        EXPECT_FALSE(m_area->isParameterChanged(c)) << c;
    }
    // Breath differs from the strays: it has a tab, but one that cannot be watched, so the request
    // is dropped for another reason.
    m_area->setWatchingParamter(FaceP::PA_Breath);

    EXPECT_EQ(front.count(), 0);
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(m_area->currParameter(), FaceP::PA_Tension);
    EXPECT_EQ(m_area->watchingParameter(), FaceP::PA_None);
    EXPECT_FALSE(tab(FaceP::PA_Breath)->isWatching());
    EXPECT_TRUE(dots().isEmpty());
}

TEST_F(FacePTabsTest, RowFollowsTheStateBack)
{
    // Only the state is set here; the row has to pick the change up by itself.
    m_state->setParamsFront(FaceP::PA_Formant);
    EXPECT_EQ(checkedTabs(), QList<Category> {FaceP::PA_Formant});

    m_state->setParamsBack(FaceP::PA_Falsetto);
    EXPECT_EQ(watchingTabs(), QList<Category> {FaceP::PA_Falsetto});
    // Falsetto is unwatched on the way to energy. As the row reports back to the state, a PA_None
    // sent for that step must not be what the state ends up with, hence the check on paramsBack.
    m_state->setParamsBack(FaceP::PA_Energy);
    EXPECT_EQ(watchingTabs(), QList<Category> {FaceP::PA_Energy});
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_Energy);

    m_state->setParamsBack(FaceP::PA_None);
    EXPECT_TRUE(watchingTabs().isEmpty());
    EXPECT_EQ(m_state->paramsBack(), FaceP::PA_None);
    for (FacePTabControl *t : m_area->tabs())
        EXPECT_TRUE(t->findChild<QPushButton *>("eyesBtn")->isHidden())
            << t->parameterName().toStdString();
}

// The dots follow the synthesis group of the current pattern: a category's dot shows while
// the level discards its predicted values.
TEST_F(FacePTabsTest, DotsFollowTheGroupsDirtyLevel)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    ASSERT_EQ(group->dirtyType(), SVSDirty::Clean);
    // The dots are switched on by hand first, so that an empty row after the update proves they
    // were cleared and not merely absent from the start.
    for (Category c : kCurveCategories)
        m_area->setParameterChanged(c, true);
    m_area->updateDirtyParam();
    EXPECT_TRUE(dots().isEmpty()) << "clean hides them";

    const struct
    {
        SVSDirtyType level;
        QList<Category> shown;
    } rows[] = {
        {SVSDirty::Audio, {}},
        {SVSDirty::Params, {}},
        {SVSDirty::Energy, {FaceP::PA_Energy}},
        {SVSDirty::Tension, {FaceP::PA_Tension, FaceP::PA_Energy}},
        {SVSDirty::Falsetto, {FaceP::PA_Falsetto, FaceP::PA_Tension, FaceP::PA_Energy}},
        {SVSDirty::Breathiness, kCurveCategories},
        {SVSDirty::All, kCurveCategories},
    };
    // Levels only rise, so the rows go up on one group.
    for (const auto &row : rows) {
        // The level is set over the whole pattern and updateDirtyParam is not called again: the
        // dots have to follow by notification.
        group->setDirty(timeOf(0), timeOf(kPatternDur), row.level);
        ASSERT_EQ(group->dirtyType(), row.level);
        QList<Category> expected;
        // Rebuilds the expectation in row order. At level Tension, air and falsetto are skipped
        // and tension and energy added, giving two entries. No row lists formant, so a dot on that
        // tab fails the comparison.
        for (Category c : {FaceP::PA_Air, FaceP::PA_Falsetto, FaceP::PA_Tension, FaceP::PA_Energy,
                 FaceP::PA_Formant}) {
            if (row.shown.contains(c))
                expected << c;
        }
        EXPECT_EQ(dots(), expected) << "level " << row.level;
    }
}

TEST_F(FacePTabsTest, DotsIgnoreOtherPatternsAndMissingGroups)
{
    m_area->updateDirtyParam();
    EXPECT_TRUE(dots().isEmpty()) << "no group: nothing";

    SVSGroup *group = cleanSynthesisGroup(pattern());
    {
        // Marked while merging, so the level is there before anyone hears of it.
        group->beginMergeDirty();
        group->setDirty(timeOf(0), timeOf(kPatternDur), SVSDirty::Breathiness);
        // Blocks the manager's signals while the merge ends, so the row is not told of the new
        // level. The enclosing braces matter: a blocker still alive further down would swallow the
        // signals the test emits from the same object.
        const QSignalBlocker quiet(SVSManager::instance());
        group->endMergeDirty();
    }
    ASSERT_EQ(group->dirtyType(), SVSDirty::Breathiness);
    ASSERT_TRUE(dots().isEmpty());

    const auto other
        = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(QStringLiteral("other"),
            0, 1920, 0, 1920, true, QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    // The current pattern's group is already dirty at this point, so a row that refreshed without
    // looking at which pattern the signal names would show dots now.
    emit SVSManager::instance()->dirtyTypeChanged(other);
    EXPECT_TRUE(dots().isEmpty());

    // The same signal with the row's own pattern brings up the dots for the level set earlier.
    emit SVSManager::instance()->dirtyTypeChanged(pattern());
    EXPECT_EQ(dots(), kCurveCategories);
}

// Checked, hovered and plain tabs differ in the frame under the name; the eye shows while
// hovered or on, and never on a tab that cannot be watched.
TEST(FacePTabControlTest, LooksFollowCheckHoverAndWatch)
{
    // The frame's alpha is 255 when checked, 77 when only hovered and 0 otherwise, so checking
    // wins over hovering. The last row asks to watch a tab that cannot be watched: the request has
    // no effect and the eye stays hidden.
    const struct
    {
        bool watchable;
        bool checked;
        bool hovering;
        bool watching;
        int frameAlpha;
        bool eyeShown;
    } rows[] = {
        {true, false, false, false, 0, false},
        {true, false, true, false, 77, true},
        {true, true, false, false, 255, false},
        {true, true, true, false, 255, true},
        {true, false, false, true, 0, true},
        {false, false, true, false, 77, false},
        {false, true, true, true, 255, false},
    };
    for (const auto &row : rows) {
        // A fresh control for each row keeps one combination from leaking into the next. It is not
        // shown, which is why the eye is tested with isHidden.
        FacePTabControl t(QStringLiteral("name"), row.watchable);
        t.resize(t.minimumSize());
        t.setChecked(row.checked);
        t.setWatching(row.watching);
        t.setHovering(row.hovering);
        EXPECT_EQ(t.isWatching(), row.watchable && row.watching);
        EXPECT_EQ(!t.findChild<QPushButton *>("eyesBtn")->isHidden(), row.eyeShown)
            << row.watchable << row.checked << row.hovering << row.watching;
        // The bottom edge of the tab, inside its rounded corners.
        const QImage image = rendered(&t, 1);
        EXPECT_NEAR(image.pixelColor(t.width() / 2, t.height() - 2).alpha(), row.frameAlpha, 2)
            << row.watchable << row.checked << row.hovering << row.watching;
    }
}

TEST(FacePTabControlTest, HoverEventsAreConsumedAndCheckingSignalsOnChange)
{
    FacePTabControl t(QStringLiteral("name"), true);
    QSignalSpy toggled(&t, &FacePTabControl::toggled);
    QSignalSpy watch(&t, &FacePTabControl::watchingStateToggled);

    QEvent hoverEnter(QEvent::HoverEnter);
    // sendEvent returns what the receiver's event handler returned, so true means the tab consumed
    // the hover event.
    EXPECT_TRUE(QApplication::sendEvent(&t, &hoverEnter));
    EXPECT_TRUE(t.isHovering());
    QEvent hoverLeave(QEvent::HoverLeave);
    EXPECT_TRUE(QApplication::sendEvent(&t, &hoverLeave));
    EXPECT_FALSE(t.isHovering());

    // Three calls but two changes: the repeated true is silent, so the spy holds true and then
    // false.
    t.setChecked(true);
    t.setChecked(true);
    t.setChecked(false);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());

    t.setWatching(true);
    t.setWatching(true);
    EXPECT_EQ(watch.count(), 1);
    // Neither taking away watchability nor the ignored call after it may emit, so the count stays
    // at 1.
    t.setWatchable(false);
    t.setWatching(false);
    EXPECT_EQ(watch.count(), 1) << "an unwatchable tab ignores setWatching";
}

// The fold button draws the fold icon, and in its expanded look (the collapsed editor's bar)
// the unfold icon, at the device's pixel ratio.
TEST(FacePTabFoldControlTest, IconFollowsTheExpandedLook)
{
    for (qreal dpr : {1.0, 2.0}) {
        QImage icons[2];
        for (bool expanded : {false, true}) {
            FacePTabFoldControl button;
            button.resize(button.sizeHint());
            button.setExpand(expanded);
            EXPECT_EQ(button.isExpand(), expanded);
            const QImage image = rendered(&button, dpr);
            // The icon's 8 by 10 place in logical pixels, using integer division. A button of 60
            // by 25 would put it at x = 63 / 2 - 3 = 28 and y = 24 / 2 - 4 = 8.
            const QRect iconRect(
                (button.width() + 3) / 2 - 3, (button.height() - 1) / 2 - 4, 8, 10);
            // copy works in device pixels, so position and size are both scaled: at dpr 2 the cut
            // is 16 by 20. The bool serves as index, 0 for the plain and 1 for the expanded look.
            icons[expanded] = image.copy(QRect(iconRect.topLeft() * dpr, iconRect.size() * dpr));

            // The reference is the SVG drawn straight at device size over the button's fill
            // colour. An icon drawn at dpr 1 and scaled up would differ from it at dpr 2.
            QImage expected(iconRect.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            expected.fill(QColor(0x29, 0x2C, 0x32));
            QPainter painter(&expected);
            QSvgRenderer svg(FacePTabFoldControl::iconPath(expanded));
            ASSERT_TRUE(svg.isValid()) << FacePTabFoldControl::iconPath(expanded).toStdString();
            svg.render(&painter, QRectF(QPointF(0, 0), expected.size()));
            // Painting has to be finished before the image is read for the comparison.
            painter.end();
            EXPECT_LE(
                imageDistance(icons[expanded].convertToFormat(expected.format()), expected), 3)
                << "dpr " << dpr << " expanded " << expanded;
        }
        // Guards against both looks showing the same icon, which the comparison with the reference
        // might miss if the two files were alike.
        EXPECT_GT(imageDistance(icons[0], icons[1]), 100) << "the two looks differ";
    }
    EXPECT_TRUE(FacePTabFoldControl::iconPath(false).endsWith("fold_gray.svg"));
    EXPECT_TRUE(FacePTabFoldControl::iconPath(true).endsWith("unfold_gray.svg"));
}

// Hovering dims the fill; the left strip and the rounded bottom corners stay.
TEST(FacePTabFoldControlTest, HoverDimsTheFillAndCornersAreRounded)
{
    FacePTabFoldControl button;
    button.resize(button.sizeHint());
    // Two probes: one in the fill, which dims under the pointer, and one in the left strip, which
    // must keep its colour.
    const QPoint fill(40, 4);
    const QPoint strip(3, 20);

    QImage image = rendered(&button, 1);
    EXPECT_EQ(image.pixelColor(fill), QColor(0x29, 0x2C, 0x32));
    EXPECT_EQ(image.pixelColor(strip), QColor(0x1A, 0x1B, 0x1F));
    // The bottom right pixel is fully transparent and the top right one opaque, so only the lower
    // corner on this side is rounded.
    EXPECT_EQ(image.pixelColor(button.width() - 1, button.height() - 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(button.width() - 1, 0).alpha(), 255);

    // The events are sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    image = rendered(&button, 1);
    // Dimming means a fill at about half opacity, 128 of 255, not a darker colour. It can be
    // measured because the image beneath is transparent.
    EXPECT_NEAR(image.pixelColor(fill).alpha(), 128, 2);
    EXPECT_EQ(image.pixelColor(strip), QColor(0x1A, 0x1B, 0x1F));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
    EXPECT_EQ(rendered(&button, 1).pixelColor(fill).alpha(), 255);
}

TEST_F(FacePTabsTest, FoldButtonAsksToCollapseAndRowRoundsItsCorner)
{
    QSignalSpy collapse(m_area.get(), &FacePTabsArea::collapseAsked);
    // The click goes to the button inside the row, and the row must pass it on as its own signal,
    // exactly once.
    QTest::mouseClick(m_area->foldControl(), Qt::LeftButton);
    EXPECT_EQ(collapse.count(), 1);

    const QImage image = rendered(m_area.get(), 1);
    const int w = m_area->width();
    const int h = m_area->height();
    // Both left corners are opaque in the strip colour; the bottom right one is cut away.
    EXPECT_EQ(image.pixelColor(0, h - 1), QColor(0x1A, 0x1B, 0x1F));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x1A, 0x1B, 0x1F));
    EXPECT_EQ(image.pixelColor(w - 1, h - 1).alpha(), 0);
}
