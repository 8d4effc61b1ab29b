/*
 * Exercises the tempo and beats fields on their own, without the bar around them, through
 * synthetic drags and typed text. Both kinds of edit end in a commit signal that carries the old
 * and the new value, while a change signal marks the steps of a drag. A dragged tempo is rounded
 * to a whole number and a typed one is not, but both are held to the same range. Setting a value
 * from code emits no change signal.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpbControl.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpmControl.h"

#include "BarEvents.h"

using namespace bartest;

namespace {

// The centre of a field sized 88 by 36, as the tests make it.
const QPointF kStart(44, 18);

struct DragCase
{
    const char *name;
    double dx;
    QString shown;
};

} // namespace

TEST(TempoBpmControl, DragsInWholeStepsWithinTheRangeAndCommitsOnce)
{
    // Four pixels make one step: 6 px is 1.5, so 121.5 rounds to 122, and 1.9 px is 0.475, which
    // stays at 120. Going 400 px left would reach 20 and is held at 30.
    const QList<DragCase> cases = {
        {"40 px right", 40, "130.0"},
        {"2 px right rounds down", 1.9, "120.0"},
        {"6 px right rounds half up", 6, "122.0"},
        {"400 px left stops at 30", -400, "30.0"},
        {"2000 px right stops at 360", 2000, "360.0"},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        RIRTempoBpmControl field;
        field.resize(88, 36);
        EXPECT_EQ(field.text(), "120.0");
        QSignalSpy changed(&field, &RIRTempoBpmControl::value_changed);
        QSignalSpy committed(&field, &RIRTempoBpmControl::value_commited);
        dragBy(&field, kStart, c.dx);
        EXPECT_EQ(field.text(), c.shown);
        // A drag of less than half a step emits neither signal, so there is then no commit to
        // inspect.
        EXPECT_EQ(changed.count(), c.shown == "120.0" ? 0 : 1);
        ASSERT_EQ(committed.count(), c.shown == "120.0" ? 0 : 1);
        if (!committed.isEmpty()) {
            EXPECT_EQ(committed.at(0).at(0).toDouble(), 120.0);
            EXPECT_EQ(committed.at(0).at(1).toDouble(), field.value());
        }
    }
}

TEST(TempoBpmControl, AGestureBackToTheStartStillCommits)
{
    RIRTempoBpmControl field;
    field.resize(88, 36);
    QSignalSpy changed(&field, &RIRTempoBpmControl::value_changed);
    QSignalSpy committed(&field, &RIRTempoBpmControl::value_commited);
    press(&field, kStart);
    moveHeld(&field, kStart + QPointF(40, 3));
    moveHeld(&field, kStart + QPointF(0, -5)); // the vertical part counts for nothing
    release(&field, kStart);
    // Two changes, to 130 and back to 120. The commit depends on the value having changed during
    // the gesture, not on where it ends, so old and new are both 120.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toDouble(), 120.0);
    EXPECT_EQ(committed.at(0).at(1).toDouble(), 120.0);

    // A press and release without movement says nothing.
    changed.clear();
    committed.clear();
    press(&field, kStart);
    release(&field, kStart);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(committed.count(), 0);
}

TEST(TempoBpmControl, TypedTempoIsLimitedButNotRounded)
{
    struct TypeCase
    {
        const char *typed;
        double value;
        QString shown;
    };
    const QList<TypeCase> cases = {
        {"145.5", 145.5, "145.5"},
        {"1000", 360.0, "360.0"},
        {"12", 30.0, "30.0"},
    };
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.typed);
        RIRTempoBpmControl field;
        field.resize(88, 36);
        QSignalSpy committed(&field, &RIRTempoBpmControl::value_commited);
        doubleClick(&field, kStart);
        QLineEdit *editor = openEditor(&field);
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, QLatin1String(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(field.value(), c.value);
        EXPECT_EQ(field.text(), c.shown);
        ASSERT_EQ(committed.count(), 1);
        EXPECT_EQ(committed.at(0).at(0).toDouble(), 120.0);
        EXPECT_EQ(committed.at(0).at(1).toDouble(), c.value);
    }
    // What the validator would not let through still reads safely.
    RIRTempoBpmControl field;
    EXPECT_EQ(field.StringtoValue(QStringLiteral("abc")), 120.0);
    // Qt's number parsing accepts both "nan" and "inf". Infinity can be held to the upper limit,
    // but NaN compares false with both limits and has to be caught separately.
    EXPECT_EQ(field.StringtoValue(QStringLiteral("nan")), 120.0);
    EXPECT_EQ(field.StringtoValue(QStringLiteral("inf")), 360.0);
}

TEST(TempoBpmControl, TheEditorOffersAWholeTempoWithoutItsDecimal)
{
    const QList<QPair<double, QString>> cases = {{128.0, "128"}, {128.5, "128.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        RIRTempoBpmControl field;
        field.resize(88, 36);
        field.setValue(c.first);
        field.updateText();
        doubleClick(&field, kStart);
        QLineEdit *editor = openEditor(&field);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.second);
        // The whole text is selected, so the first key typed replaces it.
        EXPECT_EQ(editor->selectedText(), c.second);
        EXPECT_NE(editor->validator(), nullptr);
    }
}

TEST(TempoBpbControl, DragsAndTypesWholeBeatsFromTwoToEight)
{
    // One beat takes 34 pixels: from 4, 100 px is 2.94 beats, rounded to 3, and 17 px is exactly
    // half a beat, rounded up to give 5.
    const QList<DragCase> drags = {
        {"100 px right", 100, "7"},
        {"200 px right stops at 8", 200, "8"},
        {"17 px right rounds half up", 17, "5"},
        {"500 px left stops at 2", -500, "2"},
    };
    for (const DragCase &c : drags) {
        SCOPED_TRACE(c.name);
        RIRTempoBpbControl field;
        field.resize(34, 34);
        EXPECT_EQ(field.text(), "4");
        QSignalSpy committed(&field, &RIRTempoBpbControl::value_commited);
        dragBy(&field, QPointF(17, 17), c.dx);
        EXPECT_EQ(field.text(), c.shown);
        ASSERT_EQ(committed.count(), 1);
        EXPECT_EQ(committed.at(0).at(0).toInt(), 4);
        EXPECT_EQ(committed.at(0).at(1).toInt(), c.shown.toInt());
    }

    RIRTempoBpbControl field;
    field.resize(34, 34);
    doubleClick(&field, QPointF(17, 17));
    QLineEdit *editor = openEditor(&field);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "4");
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(field.value(), 3);
    EXPECT_EQ(field.text(), "3");

    // The fraction of typed text is cut off, unlike in a drag, where half a beat rounds up.
    EXPECT_EQ(field.StringtoValue(QStringLiteral("7.9")), 7);
    // Both big numbers lie outside a 32-bit int, so a limit applied only after narrowing would not
    // reliably give 8 and 2.
    EXPECT_EQ(field.StringtoValue(QStringLiteral("99999999999")), 8);
    EXPECT_EQ(field.StringtoValue(QStringLiteral("-99999999999")), 2);
    // The field holds 3 by now, so unreadable text yields the default 4 and not the current value.
    EXPECT_EQ(field.StringtoValue(QStringLiteral("x")), 4);
}

TEST(TempoFields, SettingTheValueFromOutsideSaysNothing)
{
    RIRTempoBpmControl tempo;
    RIRTempoBpbControl beats;
    QSignalSpy tempoChanged(&tempo, &RIRTempoBpmControl::value_changed);
    QSignalSpy beatsChanged(&beats, &RIRTempoBpbControl::value_changed);
    tempo.setValue(97.25);
    tempo.updateText();
    beats.setValue(6);
    beats.updateText();
    // 97.25 is not rounded to a whole tempo as a drag would be; the text has one decimal and the
    // exact half goes up.
    EXPECT_EQ(tempo.text(), "97.3");
    EXPECT_EQ(beats.text(), "6");
    EXPECT_EQ(tempoChanged.count(), 0);
    EXPECT_EQ(beatsChanged.count(), 0);
}
