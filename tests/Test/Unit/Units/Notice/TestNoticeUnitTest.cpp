/*
 * Opens the notice through its unit, checks its headings and rich text body, and closes it with a
 * real mouse click. The guarded pointer shows at the end that closing also deletes the window.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextDocument>

#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "Test/Unit/Units/Notice/TestNoticeUnit.h"
#include "Test/Unit/Units/Notice/UnitOutput.h"
#include "support/QtWaiters.h"

TEST(TestNoticeUnit, ShowsTheModalNoticeUntilItsButton)
{
    TestNoticeUnit unit;
    unit.exec();
    // The notice is looked up after exec() has returned, so the unit must not block while it is
    // open. value(0) gives null when no such window is visible.
    QPointer<NoticeAlertDailog> notice = devtests::shownWindows<NoticeAlertDailog>().value(0);
    ASSERT_FALSE(notice.isNull());
    EXPECT_EQ(notice->parent(), nullptr);
    EXPECT_TRUE(notice->isModal());
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("titleLbl"))->text(),
        QStringLiteral("AI模型升级公告"));
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("messageLbl"))->text(),
        QStringLiteral("2023年3月7日"));

    const QString body = notice->description();
    EXPECT_TRUE(Qt::mightBeRichText(body));
    for (const char *feature :
        {"font-size:14px", "font-size:18px", "color:#", "<b>", "<br/>", "<ul", "<ol", "<li>"})
        EXPECT_TRUE(body.contains(QLatin1String(feature))) << feature;
    EXPECT_TRUE(body.contains(QString::fromUtf8("🎤"))) << "emoji";
    EXPECT_GE(body.size(), 1500);
    // Parsing the HTML and reading back plain text proves that the heading is visible content
    // rather than part of a tag.
    QTextDocument document;
    document.setHtml(body);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("本次升级内容")));

    auto *button = notice->findChild<QAbstractButton *>(QStringLiteral("cancelBtn"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&] { return notice.isNull(); }));
}
