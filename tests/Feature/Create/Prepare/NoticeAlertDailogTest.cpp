/*
 * Exercises the server notice dialog through its public setters and signals and through the named
 * child widgets of its form. Most tests build a shown dialog with a small helper that sets the
 * texts first, shows the window, and at the end closes it and waits for its deletion. Link tests
 * replace the process-wide URL handler with a recorder, and the resource test runs HTML through a
 * document that logs each load request. The dialog deletes itself on close, so code that may
 * outlive it holds a QPointer.
 */
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/QtWaiters.h"

namespace {

// Looks a child up by type and object name, and gives null when none matches. Callers that use the
// result at once rely on the form having that part.
template <typename T = QWidget>
T *part(NoticeAlertDailog *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// A dialog that closes itself and is waited for at the end of the test.
class ShownNotice
{
public:
    // The texts go in before show(), because the form takes them over at the first show and later
    // changes do not reach its labels.
    ShownNotice(const QString &title, const QString &message, const QString &description)
        : m_dialog(new NoticeAlertDailog)
    {
        m_dialog->setTitle(title);
        m_dialog->setMessage(message);
        m_dialog->setDescription(description);
        m_dialog->show();
    }
    ~ShownNotice()
    {
        // The pointer is already null if the test body got the dialog closed and deleted.
        // Otherwise close() sets off the deletion, and waiting for it keeps an application-modal
        // window from reaching into the next test.
        if (m_dialog)
            m_dialog->close();
        qovtest::waitUntil([this] { return m_dialog.isNull(); });
    }
    NoticeAlertDailog *operator->() const { return m_dialog.data(); }
    NoticeAlertDailog *get() const { return m_dialog.data(); }

private:
    // Not an owning pointer: the dialog is deleted by its own close, and a second delete here
    // would be a double free.
    QPointer<NoticeAlertDailog> m_dialog;
};

// Counts what a document asks to load while it reads and lays out a text.
class RecordingDocument : public QTextDocument
{
public:
    QList<QUrl> requested;

protected:
    // Records the request in place of the default lookup and answers with empty bytes, so no file
    // is read by the probe itself.
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type)
        requested.append(name);
        return QByteArray();
    }
};

QList<QUrl> resourcesRequestedBy(const QString &html)
{
    RecordingDocument document;
    document.setHtml(html);
    // Parsing alone may not ask for everything: images and backgrounds can be requested only at
    // layout or painting. The text therefore gets a width, the same 330 as the dialog's body
    // column, and is painted on an off-screen canvas.
    document.setTextWidth(330);
    QImage canvas(400, 400, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    return document.requested;
}

// The handler captures this, so the destructor has to take it out again before the recorder's
// memory goes. Tests declare the recorder ahead of the dialog, which makes it the last of the two
// to be destroyed.
class UrlRecorder
{
public:
    UrlRecorder()
    {
        UrlOpener::setUrlHandler([this](const QUrl &url) {
            opened.append(url);
            // True reports the link as handled.
            return true;
        });
    }
    ~UrlRecorder() { UrlOpener::setUrlHandler({}); }
    QList<QUrl> opened;
};

TEST(NoticeAlertDailog, TheSettersNotifyOnlyOnAChange)
{
    // This dialog is never shown or closed, so its delete-on-close does not come into play and the
    // test frees it itself.
    auto *dialog = new NoticeAlertDailog;
    QSignalSpy titles(dialog, &NoticeAlertDailog::titleChanged);
    QSignalSpy messages(dialog, &NoticeAlertDailog::messageChanged);
    QSignalSpy descriptions(dialog, &NoticeAlertDailog::descriptionChanged);
    EXPECT_TRUE(dialog->title().isEmpty());
    EXPECT_TRUE(dialog->message().isEmpty());
    EXPECT_TRUE(dialog->description().isEmpty());
    // The second round sets the same values again. A count of 1 per signal then means that the
    // first round notified and the repeat did not.
    for (int i = 0; i < 2; ++i) {
        dialog->setTitle(QStringLiteral("t"));
        dialog->setMessage(QStringLiteral("m"));
        dialog->setDescription(QStringLiteral("d"));
    }
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(descriptions.count(), 1);
    delete dialog;
}

TEST(NoticeAlertDailog, TheFormShowsTheThreeTextsAndOneGotItButton)
{
    ShownNotice dialog(
        QStringLiteral("Maintenance"), QStringLiteral("March 7, 2023"), QStringLiteral("<p>x</p>"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(part<QLabel>(dialog.get(), "titleLbl")->text(), QStringLiteral("Maintenance"));
    EXPECT_EQ(part<QLabel>(dialog.get(), "messageLbl")->text(), QStringLiteral("March 7, 2023"));
    EXPECT_EQ(part(dialog.get(), "frame")->width(), 388);
    EXPECT_EQ(part(dialog.get(), "topbar")->height(), 32);
    auto *button = part<CommonButton>(dialog.get(), "cancelBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title(), QStringLiteral("知道了"));
    EXPECT_EQ(button->style(), CommonButton::Primary);
    EXPECT_EQ(button->size(), QSize(116, 34));
    EXPECT_EQ(dialog->findChildren<QPushButton *>().size(), 1) << "no close button";
}

TEST(NoticeAlertDailog, EmptyTextsHideTheirParts)
{
    const QString body = QStringLiteral("<p>body</p>");
    const struct
    {
        const char *title;
        const char *message;
        QString description;
        bool titleShown, messageShown, bodyShown;
    } cases[] = {
        {"T", "2023-03-07", body, true, true, true},
        {"", "2023-03-07", body, false, true, true},
        {"T", "", body, true, false, true},
        // Without a body the whole scrolling part goes, title and date with it.
        {"T", "2023-03-07", QString(), false, false, false},
    };
    // isVisible() is also false for a widget whose parent is hidden, so the title and date in the
    // last row can count as hidden although their own texts are set.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.message + "|" + c.description.toStdString());
        ShownNotice dialog(QString::fromUtf8(c.title), QString::fromUtf8(c.message), c.description);
        EXPECT_EQ(part(dialog.get(), "titleLbl")->isVisible(), c.titleShown);
        EXPECT_EQ(part(dialog.get(), "messageLbl")->isVisible(), c.messageShown);
        EXPECT_EQ(part(dialog.get(), "scrollFrame")->isVisible(), c.bodyShown);
        EXPECT_TRUE(part(dialog.get(), "topbar")->isVisible());
        EXPECT_TRUE(part(dialog.get(), "cancelBtn")->isVisible());
        if (!c.bodyShown) {
            // The bound is 102 pixels. The top bar takes 32 of them, which leaves less than 70 for
            // the button, itself 34 high, and the space around it.
            EXPECT_LT(dialog->height(), 32 + 50 + 20) << "only the top bar and the button";
        }
    }
}

TEST(NoticeAlertDailog, ServerTitlesAreNotMarkup)
{
    ShownNotice dialog(
        QStringLiteral("<b>big</b>"), QStringLiteral("<i>d</i>"), QStringLiteral("x"));
    // With plain text the label shows the characters "<b>big</b>" as typed, where Qt's automatic
    // format could take them for rich text.
    EXPECT_EQ(part<QLabel>(dialog.get(), "titleLbl")->textFormat(), Qt::PlainText);
    EXPECT_EQ(part<QLabel>(dialog.get(), "messageLbl")->textFormat(), Qt::PlainText);
}

TEST(NoticeAlertDailog, ALongBodyScrollsInsideAFrameOfAtMost550)
{
    // Sixty paragraphs cannot fit: in 550 pixels each would have about 9, even without the top
    // bar, the button and any wrapped lines.
    QString body;
    for (int i = 0; i < 60; ++i)
        body += QStringLiteral("<p>Line %1 of a long notice that wraps at the body's width.</p>")
                    .arg(i);
    ShownNotice dialog(QStringLiteral("T"), QStringLiteral("2023-03-07"), body);
    // Wrapped widths and scroll ranges depend on the finished layout, so the geometry is read only
    // once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_LE(part(dialog.get(), "frame")->height(), 550);
    auto *area = part<QScrollArea>(dialog.get(), "scrollArea");
    ASSERT_NE(area, nullptr);
    // A maximum above 0 means the content is taller than the viewport, so the frame's limit is met
    // by scrolling and not by cutting the text off.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The rich text wraps inside the body's column.
    auto *label = part<QLabel>(dialog.get(), "descriptionLbl");
    EXPECT_EQ(label->width(), part(dialog.get(), "descriptionFrame")->width());
    EXPECT_EQ(label->width(), 330);
}

TEST(NoticeAlertDailog, TextsSetAfterTheFirstShowDoNotReachTheForm)
{
    ShownNotice dialog(QStringLiteral("first"), QString(), QStringLiteral("b"));
    // The property and the label part ways here: title() returns the new text while the label
    // keeps the one from the first show, even after show() is called again.
    dialog->setTitle(QStringLiteral("second"));
    dialog->show();
    EXPECT_EQ(part<QLabel>(dialog.get(), "titleLbl")->text(), QStringLiteral("first"));
    EXPECT_EQ(dialog->title(), QStringLiteral("second"));
}

TEST(NoticeAlertDailog, OnlyGotItClosesItAndItGoesAway)
{
    auto *dialog = new NoticeAlertDailog;
    // A close deletes the dialog, so the raw pointer may dangle. The watch is checked after Escape
    // before the dialog is used again.
    QPointer<NoticeAlertDailog> watch(dialog);
    dialog->setDescription(QStringLiteral("b"));
    QSignalSpy closed(dialog, &NoticeAlertDailog::closeClicked);
    dialog->show();

    QTest::keyClick(dialog, Qt::Key_Escape);
    // Lets a close set off by the key take its course, so that the checks below do not pass just
    // because it was still pending.
    QApplication::processEvents();
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(part<CommonButton>(dialog, "cancelBtn"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(qovtest::waitUntil([&] { return watch.isNull(); }));
}

TEST(NoticeAlertDailog, OnlyHttpsLinksReachTheBrowser)
{
    // QUrl lowercases the scheme, so the upper-case "HTTPS" row passes and also matches "https"
    // below. The row without a host has the right scheme and must still be refused, so a scheme
    // check alone is not enough.
    const struct
    {
        const char *link;
        bool opened;
    } cases[] = {
        {"https://example.com/notice?id=3", true},
        {"HTTPS://example.com/", true},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"qovstudio://login?token=x", false},
        {"relative/page.html", false},
        {"https:///no-host", false},
        {"", false},
    };
    UrlRecorder recorder;
    ShownNotice dialog(QStringLiteral("T"), QString(),
        QStringLiteral("<a href=\"https://example.com/notice?id=3\">more</a>"));
    auto *label = part<QLabel>(dialog.get(), "descriptionLbl");
    EXPECT_FALSE(label->openExternalLinks()) << "links are checked before they are opened";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Emptied for each row, so the size of 0 or 1 speaks for this link only.
        recorder.opened.clear();
        // Emitting the label's own signal runs the dialog's check for links that do not occur in
        // the notice text.
        Q_EMIT label->linkActivated(QString::fromUtf8(c.link));
        ASSERT_EQ(recorder.opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(recorder.opened.first().scheme(), QStringLiteral("https"));
        }
    }
}

TEST(NoticeAlertDailog, ClickingALinkInTheBodyOpensIt)
{
    UrlRecorder recorder;
    ShownNotice dialog(QStringLiteral("T"), QString(),
        QStringLiteral("<p><a href=\"https://example.com/more\">MORE MORE MORE MORE</a></p>"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto *label = part<QLabel>(dialog.get(), "descriptionLbl");
    // Where the body's first line lies depends on fonts and margins: click down the left
    // edge of the text until the link answers.
    for (int y = 1; y < label->height() && recorder.opened.isEmpty(); y += 2)
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, y));
    // The loop ends at the first answer, so exactly one entry also shows that a single click does
    // not open the link twice.
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl(QStringLiteral("https://example.com/more")));
}

TEST(NoticeAlertDailog, TheBodyLoadsNothingFromOutside)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both file names contain "secret", so one search of the shown text finds a leftover reference
    // to either of them.
    const QString image = folder.filePath(QStringLiteral("secret.png"));
    const QString sheet = folder.filePath(QStringLiteral("secret.css"));
    QImage(8, 8, QImage::Format_ARGB32).save(image);
    QFile css(sheet);
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red; }");
    css.close();
    const QString imageUrl = QUrl::fromLocalFile(image).toString();
    const QString sheetUrl = QUrl::fromLocalFile(sheet).toString();
    // The same two files are named in each place that might load them: a linked sheet, an import,
    // images, an inline style and the background attributes of body, table and cell. %3 is the
    // bare path without a scheme, so removing only file URLs would not pass.
    const QString html = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"%2\"><style>@import url(%2);</style></head>"
        "<body background=\"%1\"><p>before <img src=\"%1\" width=8 height=8> after</p>"
        "<p style=\"background-image: url(%1)\">styled</p>"
        "<table background=\"%1\"><tr><td background=\"%1\">cell</td></tr></table>"
        "<p><img src=\"%3\"></p>"
        "<p><a href=\"https://example.com/x\">link</a></p></body></html>")
                             .arg(imageUrl, sheetUrl, image);
    // The counter-check: if the raw HTML asked for nothing, the empty list for the shown text
    // below would prove nothing.
    ASSERT_FALSE(resourcesRequestedBy(html).isEmpty()) << "the fixture asks for files";

    ShownNotice dialog(QStringLiteral("T"), QString(), html);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QString shown = part<QLabel>(dialog.get(), "descriptionLbl")->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("secret"))) << shown.toStdString();
    // The text the label really holds goes through the same probe, which catches a reference that
    // the name search would miss.
    EXPECT_TRUE(resourcesRequestedBy(shown).isEmpty());
    // What is no resource stays: the texts and the link.
    for (const char *kept : {"before", "after", "styled", "cell", "https://example.com/x"})
        EXPECT_TRUE(shown.contains(QLatin1String(kept))) << kept;
}

} // namespace
