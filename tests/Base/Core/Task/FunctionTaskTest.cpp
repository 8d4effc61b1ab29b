/*
 * Runs tasks that wrap a plain function and checks that what the function returns reaches the
 * finished handler. Handlers are connected before handle(). Task, context and caller share one
 * thread, so the results are there as soon as handle() returns.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>

#include "Base/Core/Task/FunctionTask.h"
#include "support/QtWaiters.h"

namespace {

TEST(FunctionTaskTest, RunsItsFunctionInsideHandleAndFinishesWithItsValues)
{
    QObject context;
    int calls = 0;
    FunctionTask<> none([&calls] { ++calls; });
    int noneFinished = 0;
    none.connectFinished(&context, [&noneFinished] { ++noneFinished; });

    FunctionTask<double> one([] { return 2.5; });
    double value = 0;
    one.connectFinished(&context, [&value](double v) { value = v; });

    // Several results come back as one tuple and reach the handler unpacked: (7, "seven") arrives
    // as c = 7 and t = "seven".
    FunctionTask<int, QString> two([] { return std::tuple<int, QString>(7, "seven"); });
    int code = 0;
    QString text;
    two.connectFinished(&context, [&](int c, const QString &t) {
        code = c;
        text = t;
    });

    none.handle();
    one.handle();
    two.handle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(noneFinished, 1);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(text, "seven");

    none.handle(); // runs again
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(noneFinished, 2);
}

TEST(FunctionTaskTest, EmptyFunctionFinishesWithDefaultsAndAutoDeleteRemovesTheTask)
{
    QObject context;
    // The {} stands for an empty function. The QPointer turns null once the task is deleted, which
    // is how the deletion is observed.
    QPointer<FunctionTask<int, QString>> task = new FunctionTask<int, QString>({});
    task->setAutoDelete(true);
    int calls = 0;
    task->connectFinished(&context, [&](int code, const QString &text) {
        ++calls;
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(text.isEmpty());
    });
    task->handle();
    EXPECT_EQ(calls, 1);
    // Waits instead of checking at once, so the deletion may also come from the event loop after
    // handle() has returned.
    EXPECT_TRUE(qovtest::waitUntil([&] { return task.isNull(); }));
}

} // namespace
