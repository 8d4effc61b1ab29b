/*
 * Checks the left column of the voice-mix editor: where its three caption boxes lie, how clicks
 * select them, what copy and paste offer, and how being enabled, blank or out of focus changes it.
 * The tests call the column directly, send it synthetic mouse, key and context-menu events, and
 * read its selection, menu and signals afterwards. The clipboard belongs to the whole application,
 * so the fixture empties it before and after a test. State also carries over between the rows of a
 * table, which is why loops reset it and set flags in a fixed order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"
#include "support/ColourProbe.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace {

// The column as the editor places it, in a shown window beside a line edit that can take
// the focus from it.
class RecipeLeftWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::clipboard()->clear();
        window = std::make_unique<QWidget>();
        window->resize(200, 340);
        left = new RecipeLeftWidget(window.get());
        // The column is 79 wide and 317 high; the box arithmetic and the pixel probes below are in
        // its coordinates and depend on this size.
        left->setGeometry(1, 32, 79, 317);
        elsewhere = new QLineEdit(window.get());
        elsewhere->setGeometry(100, 0, 80, 20);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        QApplication::clipboard()->clear();
    }

    void press(Qt::MouseButton button, const QPoint &pos)
    {
        qovtest::sendMouse(left, QEvent::MouseButtonPress, pos, button, button);
        qovtest::sendMouse(left, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void press(Qt::MouseButton button, RecipeLeft part)
    {
        press(button, left->boxRect(part).center());
    }
    // Below the last box: Style starts at y 250 and is one caption line plus 4 pixels high, far
    // short of y 300.
    static QPoint outside() { return QPoint(5, 300); }

    // The menu a right click would open at the point.
    CommonMenu *openMenu(const QPoint &pos)
    {
        // The event is delivered synchronously, so the menu can be read straight after; the result
        // is null when the column opens none.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, left->mapToGlobal(pos));
        QCoreApplication::sendEvent(left, &event);
        return left->contextMenu();
    }
    static QAction *action(CommonMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            // Matching is by exact text, so the menu must carry its source-language captions; no
            // match records a failure without stopping and returns null.
            if (a->text() == text)
                return a;
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    static void clipboardWith(const char *format)
    {
        auto *data = new QMimeData;
        // Offering paste depends on the format name, so a one-byte payload is enough here;
        // setMimeData takes ownership of the object.
        data->setData(QString::fromLatin1(format), QByteArray("x"));
        QApplication::clipboard()->setMimeData(data);
    }

    void sendKeys(const QKeySequence &sequence)
    {
        // A standard key such as Copy turns into the platform's primary binding, of which the
        // first chord is sent. It goes straight to the column, whether or not that has the focus.
        const QKeyCombination combination = sequence[0];
        QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(left, &event);
    }

    std::unique_ptr<QWidget> window;
    RecipeLeftWidget *left = nullptr;
    QLineEdit *elsewhere = nullptr;
};

// Replaces one caption of the column.
class CaptionTranslator : public QTranslator
{
public:
    // The source pointer is stored without a copy, so the string behind it must outlive the
    // translator, as a literal does.
    CaptionTranslator(const char *source, QString text)
        : m_source(source)
        , m_text(std::move(text))
    { }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "RecipeLeftWidget") == 0 && qstrcmp(sourceText, m_source) == 0)
            return m_text;
        // A null string tells Qt to try the next translator and finally the source text, so other
        // captions stay as they are.
        return QString();
    }
    // Nothing is loaded into the base class, which would report itself empty, and installing an
    // empty translator sends no language-change event.
    bool isEmpty() const override { return false; }

private:
    const char *m_source;
    QString m_text;
};

} // namespace

TEST_F(RecipeLeftWidgetTest, BoxesAreTheCaptionsGrownAndCentredInTheColumn)
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    const QFontMetrics metrics(font);
    struct Case
    {
        RecipeLeft part;
        QString caption;
        int top;
    };
    for (const Case &c : {Case {RecipeLeft::VoiceMix, "混合声线", 82},
             Case {RecipeLeft::Timbre, "音色", 130}, Case {RecipeLeft::Style, "唱法", 250}}) {
        SCOPED_TRACE(c.caption.toStdString());
        const QRect bounds = metrics.boundingRect(c.caption);
        // Padding is 4 pixels a side, capped at 77 in all: a caption 44 wide gives a box of 52 at
        // x 13, since (79 - 52) / 2 drops the half.
        const int width = std::min(bounds.width() + 8, 77);
        EXPECT_EQ(
            left->boxRect(c.part), QRect((79 - width) / 2, c.top, width, bounds.height() + 4));
    }
}

TEST_F(RecipeLeftWidgetTest, AWideVoiceMixCaptionStillGivesA77PixelBox)
{
    CaptionTranslator translator("混合声线", QStringLiteral("A very long voice mix caption"));
    QCoreApplication::installTranslator(&translator);
    // Built while the translator is installed, the column takes up the long caption; the
    // translator is removed at once so that nothing created later sees it. The cap of 77 then
    // leaves (79 - 77) / 2 = 1 pixel on the left.
    RecipeLeftWidget wide;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(wide.boxRect(RecipeLeft::VoiceMix).width(), 77);
    EXPECT_EQ(wide.boxRect(RecipeLeft::VoiceMix).left(), 1);
}

TEST_F(RecipeLeftWidgetTest, ClicksSelectOneBoxAtATime)
{
    left->setEnabled(true);
    using Click = std::pair<Qt::MouseButton, std::optional<RecipeLeft>>; // none: outside
    struct Case
    {
        const char *name;
        QList<Click> clicks;
        std::optional<RecipeLeft> selected;
    };
    const Case cases[] = {
        {"left selects", {{Qt::LeftButton, RecipeLeft::VoiceMix}}, RecipeLeft::VoiceMix},
        {"left on the selected box deselects",
            {{Qt::LeftButton, RecipeLeft::VoiceMix}, {Qt::LeftButton, RecipeLeft::VoiceMix}},
            std::nullopt},
        {"left moves the selection",
            {{Qt::LeftButton, RecipeLeft::VoiceMix}, {Qt::LeftButton, RecipeLeft::Timbre}},
            RecipeLeft::Timbre},
        {"left outside clears", {{Qt::LeftButton, RecipeLeft::Style}, {Qt::LeftButton, {}}},
            std::nullopt},
        {"right on another box selects it",
            {{Qt::LeftButton, RecipeLeft::VoiceMix}, {Qt::RightButton, RecipeLeft::Style}},
            RecipeLeft::Style},
        {"right on the selected box keeps it",
            {{Qt::LeftButton, RecipeLeft::Timbre}, {Qt::RightButton, RecipeLeft::Timbre}},
            RecipeLeft::Timbre},
        {"right outside keeps the selection",
            {{Qt::LeftButton, RecipeLeft::Timbre}, {Qt::RightButton, {}}}, RecipeLeft::Timbre},
        {"middle changes nothing",
            {{Qt::LeftButton, RecipeLeft::Timbre}, {Qt::MiddleButton, RecipeLeft::Style}},
            RecipeLeft::Timbre},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one column, so a selection left by the row before could turn a selecting
        // click into a deselecting one.
        left->clearSelectedBtns();
        for (const Click &click : c.clicks) {
            if (click.second)
                press(click.first, *click.second);
            else
                press(click.first, outside());
        }
        EXPECT_EQ(left->selectedPart(), c.selected);
    }
}

TEST_F(RecipeLeftWidgetTest, RightClickThenCopyCopiesThePartUnderTheCursor)
{
    left->setEnabled(true);
    QSignalSpy copied(left, &RecipeLeftWidget::recipeCopied);
    press(Qt::RightButton, RecipeLeft::Style);
    CommonMenu *menu = openMenu(left->boxRect(RecipeLeft::Style).center());
    ASSERT_NE(menu, nullptr);
    QAction *copy = action(menu, "复制");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(action(menu, "粘贴")->isEnabled());
    copy->trigger();
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied.at(0).at(0).value<RecipeLeft>(), RecipeLeft::Style);
    menu->close();
}

// Which menu entries a state offers, and which keys act, for each clipboard.
TEST_F(RecipeLeftWidgetTest, MenuAndKeysFollowTheColumnsStateAndTheClipboard)
{
    struct Case
    {
        const char *name;
        bool enabled;
        bool blank;
        bool selectTimbre;
        const char *clipboard; // null: empty clipboard
        bool copyOffered;
        bool pasteOffered;
        int copiesByKey;
        int pastesByKey;
    };
    // Copy needs an enabled column and a selected box. Paste needs a format of this column and
    // either an enabled column or a blank mix, but no selection; copied seeds are another format
    // and do not count.
    const Case cases[] = {
        {"enabled, nothing selected", true, false, false, nullptr, false, false, 0, 0},
        {"enabled, timbre, empty clipboard", true, false, true, nullptr, true, false, 1, 0},
        {"enabled, another clipboard format", true, false, true,
            RecipeSeedMimeData::kSelectedSeedsFormat, true, false, 1, 0},
        {"enabled, a copied mix", true, false, true, RecipeSeedMimeData::kLeftVoiceMixFormat, true,
            true, 1, 1},
        {"enabled, a copied style", true, false, false, RecipeSeedMimeData::kLeftStyleFormat, false,
            true, 0, 1},
        {"blank mix, box selected", false, true, true, RecipeSeedMimeData::kLeftTimbreFormat, false,
            true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: setEnabled(false) resets the blank flag, so setBlankMix has to come
        // after it or the last row would test an inert column.
        left->setEnabled(c.enabled);
        left->setBlankMix(c.blank);
        left->clearSelectedBtns();
        if (c.selectTimbre)
            press(Qt::LeftButton, RecipeLeft::Timbre);
        if (c.clipboard)
            clipboardWith(c.clipboard);
        else
            QApplication::clipboard()->clear();

        // The point lies between the Timbre box at y 130 and the Style box at y 250, so opening
        // the menu does not depend on a box under the cursor.
        CommonMenu *menu = openMenu(QPoint(40, 200));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(action(menu, "复制")->isEnabled(), c.copyOffered);
        EXPECT_EQ(action(menu, "粘贴")->isEnabled(), c.pasteOffered);
        menu->close();

        QSignalSpy copied(left, &RecipeLeftWidget::recipeCopied);
        QSignalSpy pasted(left, &RecipeLeftWidget::recipePasted);
        sendKeys(QKeySequence::Copy);
        sendKeys(QKeySequence::Paste);
        EXPECT_EQ(copied.count(), c.copiesByKey);
        EXPECT_EQ(pasted.count(), c.pastesByKey);
    }
}

TEST_F(RecipeLeftWidgetTest, ADisabledColumnWithSeedsThatCannotMixIsInert)
{
    // Neither enabled nor blank: paste stays out of reach even with a fitting format on the
    // clipboard.
    left->setEnabled(false);
    clipboardWith(RecipeSeedMimeData::kLeftVoiceMixFormat);
    press(Qt::LeftButton, RecipeLeft::VoiceMix);
    EXPECT_EQ(left->selectedPart(), std::nullopt);
    EXPECT_EQ(openMenu(QPoint(40, 200)), nullptr);
    QSignalSpy pasted(left, &RecipeLeftWidget::recipePasted);
    sendKeys(QKeySequence::Paste);
    EXPECT_EQ(pasted.count(), 0);
}

TEST_F(RecipeLeftWidgetTest, DisablingClearsTheAvatarAndBlankFlagsAndTheSelection)
{
    left->setEnabled(true);
    EXPECT_TRUE(left->avatarWidget()->isAvatarEnabled());
    press(Qt::LeftButton, RecipeLeft::Timbre);
    // Both flags are raised before disabling, so the checks below show that setEnabled(false)
    // drops them.
    left->setButAvatarEnabled(true);
    left->setBlankMix(true);

    left->setEnabled(false);
    EXPECT_EQ(left->selectedPart(), std::nullopt);
    EXPECT_FALSE(left->isButAvatarEnabled());
    EXPECT_FALSE(left->isBlankMix());
    EXPECT_FALSE(left->avatarWidget()->isAvatarEnabled());

    // This enables the avatar again without a call to setEnabled(true).
    left->setButAvatarEnabled(true);
    EXPECT_TRUE(left->avatarWidget()->isAvatarEnabled());
    // false keeps the avatar as it was.
    left->setButAvatarEnabled(false);
    EXPECT_TRUE(left->avatarWidget()->isAvatarEnabled());
}

TEST_F(RecipeLeftWidgetTest, FocusOnTheAvatarKeepsTheBoxFocusElsewhereClearsIt)
{
    // Without a window manager the platform may never activate the window; Qt's own notion
    // of the active window is what focus needs.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    left->setEnabled(true);
    elsewhere->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([this] { return elsewhere->hasFocus(); }));
    // Another owner is set first, so that None afterwards shows the column released it on gaining
    // focus.
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    left->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([this] { return left->hasFocus(); }));
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::None);
    press(Qt::LeftButton, RecipeLeft::Timbre);

    left->avatarWidget()->setFocusPolicy(Qt::StrongFocus);
    left->avatarWidget()->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([this] { return left->avatarWidget()->hasFocus(); }));
    EXPECT_EQ(left->selectedPart(), RecipeLeft::Timbre);

    // The focus returns to the column first, so that the selection is lost by moving from the
    // column itself to the line edit.
    left->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([this] { return left->hasFocus(); }));
    elsewhere->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([this] { return elsewhere->hasFocus(); }));
    EXPECT_EQ(left->selectedPart(), std::nullopt);
}

// The right edge line stays under the dim overlay of a column whose seeds cannot mix, and is
// gone in a mix without seeds. Over a ground of the column's own colour the gradient is flat,
// so only the line can tell the edge from its neighbours.
TEST_F(RecipeLeftWidgetTest, TheDimOverlayKeepsTheEdgeLineOnlyForSeedsThatCannotMix)
{
    const QColor ground("#202226");
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ground);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    struct Case
    {
        const char *name;
        bool blank;
        bool edgeLine;
    };
    for (const Case &c : {Case {"cannot mix", false, true}, Case {"no seeds", true, false}}) {
        SCOPED_TRACE(c.name);
        // Disabling clears both flags, so they are set afterwards.
        left->setEnabled(false);
        left->setButAvatarEnabled(c.blank);
        left->setBlankMix(c.blank);
        const QImage image = window->grab(left->geometry()).toImage();
        const double ratio = image.devicePixelRatio();
        // x 78 is the last pixel of the 79-wide column and y 300 lies below the boxes. Grabbed
        // images are in device pixels: at a ratio of 2 the probe reads (156, 600).
        const QColor edge = image.pixelColor(int(78 * ratio), int(300 * ratio));
        const QColor inside = image.pixelColor(int(70 * ratio), int(300 * ratio));
        EXPECT_LE(qovtest::channelDistance(inside, ground), 1);
        EXPECT_EQ(qovtest::channelDistance(edge, ground) > 2, c.edgeLine);
    }
}

TEST_F(RecipeLeftWidgetTest, TheAvatarSizeIsInDevicePixels)
{
    const double ratio = left->devicePixelRatioF();
    // 44 logical pixels are scaled and rounded: a ratio of 1.25 gives 55.
    EXPECT_EQ(
        left->getAvatarSize(), QSize(int(std::lround(44 * ratio)), int(std::lround(44 * ratio))));
}
