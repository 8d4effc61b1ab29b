#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Test/Unit/Units/DragableTextEdit/DragableTextEdit.h"
#include "Test/Unit/Units/DragableTextEdit/RapTestDragEdit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the mouse events that escape the field.
class MouseCountingParent : public QWidget
{
public:
    int mouseEvents = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseMoveEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseReleaseEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++mouseEvents; }
};

// One unit per ten pixels, whole numbers only; the template's cursors and editor.
class IntDragEdit : public DragableTextEdit<int>
{
public:
    explicit IntDragEdit(QWidget *parent)
        : DragableTextEdit<int>(parent)
    {
        m_dragScale = 0.1;
        updateText();
    }

    QString ValuetoString(int value) const override { return QString::number(value); }
    int StringtoValue(const QString &text) const override { return text.toInt(); }
    int add(int value, const QPointF &offset) const override
    {
        return value + static_cast<int>(offset.x());
    }
};

void sendMouse(QWidget *widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

const QPointF kStart(40, 16);

// A drag of the given pixel offsets (each from the press position) with one button.
void drag(
    QWidget *field, const std::vector<QPointF> &offsets, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(field, QEvent::MouseButtonPress, kStart, button, button);
    for (const QPointF &offset : offsets)
        sendMouse(field, QEvent::MouseMove, kStart + offset, Qt::NoButton, button);
    sendMouse(field, QEvent::MouseButtonRelease,
        kStart + (offsets.empty() ? QPointF() : offsets.back()), button, Qt::NoButton);
}

void doubleClick(QWidget *field)
{
    sendMouse(field, QEvent::MouseButtonPress, kStart, Qt::LeftButton, Qt::LeftButton);
    sendMouse(field, QEvent::MouseButtonRelease, kStart, Qt::LeftButton, Qt::NoButton);
    sendMouse(field, QEvent::MouseButtonDblClick, kStart, Qt::LeftButton, Qt::LeftButton);
    sendMouse(field, QEvent::MouseButtonRelease, kStart, Qt::LeftButton, Qt::NoButton);
}

bool flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

struct Pair
{
    double oldValue;
    double newValue;
};

std::vector<Pair> pairs(const QSignalSpy &spy)
{
    std::vector<Pair> out;
    for (const QList<QVariant> &args : spy)
        out.push_back({args.at(0).toDouble(), args.at(1).toDouble()});
    return out;
}

class RapTestDragEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<MouseCountingParent>();
        m_parent->setCursor(Qt::CrossCursor);
        m_parent->resize(200, 100);
        m_field = new RapTestDragEdit(m_parent.get());
        m_field->setGeometry(0, 0, 80, 32);
        m_parent->show();
        m_changed = std::make_unique<QSignalSpy>(m_field, &RapTestDragEdit::value_changed);
        m_commited = std::make_unique<QSignalSpy>(m_field, &RapTestDragEdit::value_commited);
    }

    void TearDown() override
    {
        m_changed.reset();
        m_commited.reset();
        m_parent.reset();
        flushDeletes();
    }

    QLineEdit *editor() const { return m_field->findChild<QLineEdit *>(); }

    void finishEdit(const QString &typed)
    {
        QLineEdit *edit = editor();
        ASSERT_NE(edit, nullptr);
        if (!typed.isNull())
            QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        flushDeletes();
        ASSERT_EQ(editor(), nullptr);
    }

    void clearSpies()
    {
        m_changed->clear();
        m_commited->clear();
    }

    std::unique_ptr<MouseCountingParent> m_parent;
    RapTestDragEdit *m_field = nullptr;
    std::unique_ptr<QSignalSpy> m_changed;
    std::unique_ptr<QSignalSpy> m_commited;
};

} // namespace

TEST_F(RapTestDragEditTest, StartsShowingADashAndHoldingTheDefault)
{
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
    EXPECT_EQ(m_field->value(), 0.0);
    EXPECT_EQ(m_field->font().pixelSize(), 13);
}

TEST_F(RapTestDragEditTest, HorizontalPixelsBecomeQuarterUnitsRoundedToOneDecimalWithAnyButton)
{
    const struct
    {
        double dx;
        double expected;
    } cases[] = {{1, 0.3}, {2, 0.5}, {3, 0.8}, {-1, -0.3}, {4, 1.0}, {0, 0.0}};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (Qt::MouseButton button : buttons) {
        for (const auto &c : cases) {
            m_field->updateValue(0.0);
            clearSpies();
            drag(m_field, {QPointF(c.dx, 0)}, button);
            SCOPED_TRACE(testing::Message() << "dx " << c.dx << " button " << button);
            EXPECT_DOUBLE_EQ(m_field->value(), c.expected);
            EXPECT_EQ(m_field->text(), QString::number(c.expected, 'f', 1));
            if (c.dx == 0) {
                // Press and release in place: no change, nothing announced.
                EXPECT_EQ(m_changed->count(), 0);
                EXPECT_EQ(m_commited->count(), 0);
                continue;
            }
            ASSERT_EQ(m_changed->count(), 1);
            ASSERT_EQ(m_commited->count(), 1);
            EXPECT_DOUBLE_EQ(pairs(*m_commited)[0].oldValue, 0.0);
            EXPECT_DOUBLE_EQ(pairs(*m_commited)[0].newValue, c.expected);
        }
    }
    EXPECT_EQ(m_parent->mouseEvents, 0);
}

TEST_F(RapTestDragEditTest, ADragBackToItsStartStillCommitsOnce)
{
    m_field->updateValue(2.5);
    drag(m_field, {QPointF(4, 0), QPointF(8, 3), QPointF(0, 0)});
    EXPECT_EQ(m_field->value(), 2.5);
    EXPECT_EQ(m_changed->count(), 3);
    ASSERT_EQ(m_commited->count(), 1);
    EXPECT_EQ(pairs(*m_commited)[0].oldValue, 2.5);
    EXPECT_EQ(pairs(*m_commited)[0].newValue, 2.5);

    // Vertical movement alone never changes a one-decimal value.
    clearSpies();
    drag(m_field, {QPointF(0, 20), QPointF(0, -20)});
    EXPECT_EQ(m_changed->count(), 0);
    EXPECT_EQ(m_commited->count(), 0);
}

TEST_F(RapTestDragEditTest, ATypedValueKeepsItsDecimalsUntilADragRoundsIt)
{
    doubleClick(m_field);
    ASSERT_NO_FATAL_FAILURE(finishEdit(QStringLiteral("12.34")));
    EXPECT_EQ(m_field->value(), 12.34);
    EXPECT_EQ(m_field->text(), QStringLiteral("12.3"));
    ASSERT_EQ(m_changed->count(), 1);
    EXPECT_EQ(pairs(*m_changed)[0].newValue, 12.34);
    ASSERT_EQ(m_commited->count(), 1);
    EXPECT_EQ(pairs(*m_commited)[0].oldValue, 0.0);
    EXPECT_EQ(pairs(*m_commited)[0].newValue, 12.34);

    const std::vector<std::vector<QPointF>> drags = {
        {QPointF(1, 0), QPointF(0, 0)}, // out and back to the press position
        {QPointF(0, 5)}, // purely vertical
    };
    for (const auto &offsets : drags) {
        m_field->updateValue(12.34);
        clearSpies();
        drag(m_field, offsets);
        EXPECT_DOUBLE_EQ(m_field->value(), 12.3);
        ASSERT_EQ(m_commited->count(), 1);
        EXPECT_EQ(pairs(*m_commited)[0].oldValue, 12.34);
        EXPECT_DOUBLE_EQ(pairs(*m_commited)[0].newValue, 12.3);
    }
}

TEST_F(RapTestDragEditTest, ADashDragsFromTheDefaultAndUpdateValueIsSilent)
{
    m_field->setDefault(55);
    m_field->updateValue(kNaN);
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
    EXPECT_EQ(m_field->value(), 55.0);

    m_field->updateValue(2.5);
    EXPECT_EQ(m_field->text(), QStringLiteral("2.5"));
    EXPECT_EQ(m_changed->count(), 0);

    m_field->updateValue(kNaN);
    drag(m_field, {QPointF(4, 0)});
    EXPECT_EQ(m_field->value(), 56.0);
    EXPECT_EQ(m_field->text(), QStringLiteral("56.0"));
    ASSERT_EQ(m_commited->count(), 1);
    EXPECT_EQ(pairs(*m_commited)[0].oldValue, 55.0);

    // A NaN set directly by a user drags from the default as well.
    m_field->setValue(kNaN);
    m_field->updateText();
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
    drag(m_field, {QPointF(-4, 0)});
    EXPECT_EQ(m_field->value(), 54.0);
    EXPECT_EQ(m_field->text(), QStringLiteral("54.0"));
}

TEST_F(RapTestDragEditTest, ValuesBeyondTwoToTheThirtyOneTenthsDragCorrectly)
{
    for (double start : {3e8, -3e8, 5e12}) {
        m_field->updateValue(start);
        drag(m_field, {QPointF(start > 0 ? 1 : -1, 0)});
        const double expected = start + (start > 0 ? 0.3 : -0.3);
        EXPECT_DOUBLE_EQ(m_field->value(), expected) << start;
        EXPECT_EQ(m_field->text(), QString::number(expected, 'f', 1)) << start;
    }
}

TEST_F(RapTestDragEditTest, BoundsClampTypedAndDraggedValues)
{
    m_field->setMin(0);
    m_field->setMax(10);
    m_field->updateValue(0);
    drag(m_field, {QPointF(-8, 0)});
    EXPECT_EQ(m_field->value(), 0.0);
    EXPECT_EQ(m_changed->count(), 0);

    m_field->updateValue(9.9);
    drag(m_field, {QPointF(40, 0)});
    EXPECT_EQ(m_field->value(), 10.0);

    m_field->updateValue(0);
    doubleClick(m_field);
    ASSERT_NO_FATAL_FAILURE(finishEdit(QStringLiteral("12")));
    EXPECT_EQ(m_field->value(), 10.0);
    EXPECT_EQ(m_field->text(), QStringLiteral("10.0"));
}

TEST_F(RapTestDragEditTest, TheEditorOffersTheNumberAllSelectedOverTheWholeField)
{
    const struct
    {
        double value;
        double defaultValue;
        const char *offered;
    } cases[] = {
        {55, 0, "55"},
        // "-" shown, the default held
        {kNaN, 55, "55"},
        {12.5, 0, "12.5"},
        {-3, 0, "-3"},
        // every digit, no exponent
        {1234567, 0, "1234567"},
    };
    for (const auto &c : cases) {
        m_field->setDefault(c.defaultValue);
        m_field->updateValue(c.value);
        doubleClick(m_field);
        QLineEdit *edit = editor();
        ASSERT_NE(edit, nullptr) << c.offered;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.offered));
        EXPECT_EQ(edit->selectedText(), edit->text());
        EXPECT_EQ(edit->geometry(), m_field->rect());
        EXPECT_EQ(edit->alignment(), Qt::AlignCenter);

        // Unchanged: nothing announced, the editor goes, the value is untouched.
        clearSpies();
        ASSERT_NO_FATAL_FAILURE(finishEdit(QString()));
        EXPECT_EQ(m_changed->count(), 0) << c.offered;
        EXPECT_EQ(m_commited->count(), 0) << c.offered;
    }
    EXPECT_EQ(m_field->value(), 1234567.0);
}

TEST_F(RapTestDragEditTest, ANewNumberIsAnnouncedThenCommittedFromTheDoubleClickValue)
{
    m_field->updateValue(4.5);
    std::vector<std::string> order;
    QObject::connect(m_field, &RapTestDragEdit::value_changed, m_field,
        [&](double, double) { order.push_back("changed"); });
    QObject::connect(m_field, &RapTestDragEdit::value_commited, m_field,
        [&](double, double) { order.push_back("commited"); });

    doubleClick(m_field);
    // A button held on after the double click drags nothing.
    sendMouse(m_field, QEvent::MouseMove, kStart + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_field->value(), 4.5);
    ASSERT_NO_FATAL_FAILURE(finishEdit(QStringLiteral("7.25")));

    EXPECT_EQ(order, (std::vector<std::string> {"changed", "commited"}));
    EXPECT_EQ(pairs(*m_changed)[0].oldValue, 4.5);
    EXPECT_EQ(pairs(*m_changed)[0].newValue, 7.25);
    EXPECT_EQ(pairs(*m_commited)[0].oldValue, 4.5);
    EXPECT_EQ(pairs(*m_commited)[0].newValue, 7.25);
    EXPECT_EQ(m_parent->mouseEvents, 0);
}

TEST_F(RapTestDragEditTest, AReceiverThatRewritesTheValueDecidesTheText)
{
    QObject::connect(m_field, &RapTestDragEdit::value_changed, m_field,
        [this](double, double) { m_field->updateValue(kNaN); });
    drag(m_field, {QPointF(4, 0)});
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
}

TEST_F(RapTestDragEditTest, TheEditorFollowsAResizeAndGoesWithTheField)
{
    doubleClick(m_field);
    QPointer<QLineEdit> edit = editor();
    ASSERT_NE(edit, nullptr);
    m_field->resize(120, 40);
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 120, 40));

    delete m_field;
    flushDeletes();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(m_changed->count(), 0);
}

TEST_F(RapTestDragEditTest, ACommaLocaleStillFinishesTheEditor)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_field->updateValue(12.5);
    doubleClick(m_field);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    flushDeletes();
    const bool closed = editor() == nullptr;
    if (!closed) {
        ASSERT_NO_FATAL_FAILURE(finishEdit(QStringLiteral("1")));
    }
    QLocale::setDefault(previous);
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_field->value(), 12.5);
}

TEST_F(RapTestDragEditTest, TheCursorIsTheHorizontalResizeOneWhileHoveredOrDragged)
{
    QEnterEvent enter(kStart, kStart, m_field->mapToGlobal(kStart));
    QApplication::sendEvent(m_field, &enter);
    EXPECT_EQ(m_field->cursor().shape(), Qt::SizeHorCursor);
    sendMouse(m_field, QEvent::MouseButtonPress, kStart, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_field->cursor().shape(), Qt::SizeHorCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_field, &leave);
    EXPECT_EQ(m_field->cursor().shape(), Qt::SizeHorCursor); // still dragging
    sendMouse(m_field, QEvent::MouseButtonRelease, kStart, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_field->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(m_field->cursor().shape(), Qt::CrossCursor);
}

TEST(DragableTextEditIntTest, AnIntFieldHasTheSignalsAndTheTemplatesCursors)
{
    QWidget parent;
    auto *field = new IntDragEdit(&parent);
    field->resize(80, 32);
    const QMetaObject *meta = field->metaObject();
    EXPECT_GE(meta->indexOfSignal("value_changed(int,int)"), 0);
    EXPECT_GE(meta->indexOfSignal("value_commited(int,int)"), 0);

    QSignalSpy changed(field, &DragableTextEdit<int>::value_changed);
    QSignalSpy commited(field, &DragableTextEdit<int>::value_commited);
    QEnterEvent enter(kStart, kStart, field->mapToGlobal(kStart));
    QApplication::sendEvent(field, &enter);
    EXPECT_EQ(field->cursor().shape(), Qt::OpenHandCursor);
    sendMouse(field, QEvent::MouseButtonPress, kStart, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(field->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(field, QEvent::MouseMove, kStart + QPointF(15, 0), Qt::NoButton, Qt::RightButton);
    sendMouse(field, QEvent::MouseMove, kStart + QPointF(25, 0), Qt::NoButton, Qt::RightButton);
    sendMouse(field, QEvent::MouseButtonRelease, kStart, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(field->cursor().shape(), Qt::OpenHandCursor);

    EXPECT_EQ(field->value(), 2);
    EXPECT_EQ(field->text(), QStringLiteral("2"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(1).toInt(), 2);
    ASSERT_EQ(commited.count(), 1);
    EXPECT_EQ(commited.at(0).at(0).toInt(), 0);
    EXPECT_EQ(commited.at(0).at(1).toInt(), 2);
}
