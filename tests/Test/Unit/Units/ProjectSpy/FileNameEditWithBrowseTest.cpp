#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Test/Unit/Units/ProjectSpy/FileNameEditWithBrowse.h"

namespace {

QLineEdit *edit(FileNameEditWithBrowse &widget)
{
    return widget.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Delivers a drag of the data and its drop straight to the widget, as the drag machinery
// would.
bool drop(FileNameEditWithBrowse &widget, QMimeData &data)
{
    QDragEnterEvent enter(
        QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    QDropEvent event(
        QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
    return event.isAccepted() && event.dropAction() == Qt::LinkAction;
}

class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(QString answer)
    {
        FileDialogs::setAnswerer([this, answer](const FileDialogs::Request &request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~FileDialogAnswer() { FileDialogs::setAnswerer({}); }

    std::vector<FileDialogs::Request> requests;
};

} // namespace

TEST(FileNameEditWithBrowseTest, FormHasItsNamesAndStartsInSingleOpenMode)
{
    FileNameEditWithBrowse widget;
    EXPECT_EQ(widget.objectName(), QStringLiteral("FileNameEditWithBrowse"));
    EXPECT_EQ(widget.size(), QSize(446, 33));
    ASSERT_NE(edit(widget), nullptr);
    auto *button = widget.findChild<QPushButton *>(QStringLiteral("browseButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Browse"));
    EXPECT_EQ(widget.getPurpose(), FileNameEditWithBrowse::Open);
    EXPECT_FALSE(widget.isMultipleMode());
    EXPECT_EQ(widget.getMultipleModeSeparator(), QStringLiteral("||"));
    EXPECT_TRUE(widget.acceptDrops());
    EXPECT_EQ(FileNameEditWithOpenBrowse().getPurpose(), FileNameEditWithBrowse::Open);
    EXPECT_EQ(FileNameEditWithSaveBrowse().getPurpose(), FileNameEditWithBrowse::Save);
}

TEST(FileNameEditWithBrowseTest, OnePairOfEnclosingQuotesIsStripped)
{
    const struct
    {
        const char *text;
        const char *name;
    } cases[] = {
        {"\"/tmp/a b.qovp\"", "/tmp/a b.qovp"},
        {"'/tmp/a.qovp'", "/tmp/a.qovp"},
        {"\"/tmp/a.qovp'", "\"/tmp/a.qovp'"},
        {"\"\"/tmp/a\"\"", "\"/tmp/a\""},
        {"\"", ""},
        {"'", ""},
        {"\"\"", ""},
        {"/tmp/a\"", "/tmp/a\""},
        {"", ""},
    };
    FileNameEditWithBrowse widget;
    for (const auto &c : cases) {
        widget.setFileName(QString::fromUtf8(c.text));
        EXPECT_EQ(widget.fileName(), QString::fromUtf8(c.name)) << c.text;
    }
}

TEST(FileNameEditWithBrowseTest, MultipleModeSplitsAtTheSeparatorWhenRead)
{
    const struct
    {
        const char *separator;
        const char *text;
        QStringList names;
    } cases[] = {
        {"||", "/a||||/b", {"/a", "/b"}},
        {"||", "||/a||", {"/a"}},
        {"||", "", {}},
        {"||", "\"/a\"||/b", {"\"/a\"", "/b"}},
        // The separator is applied when reading: a new one splits the old text anew.
        {";", "/a||/b;/c", {"/a||/b", "/c"}},
        {"X", "/axb", {"/axb"}},
    };
    FileNameEditWithBrowse widget;
    widget.setMultipleMode(true);
    for (const auto &c : cases) {
        widget.setMultipleModeSeparator(QString::fromUtf8(c.separator));
        widget.setFileName(QString::fromUtf8(c.text));
        EXPECT_EQ(widget.fileNames(), c.names) << c.text;
        // fileName takes the first piece and strips its quotes; fileNames keeps them.
        const QString first = c.names.isEmpty() ? QString() : c.names.first();
        EXPECT_EQ(widget.fileName(), FileNameEditWithBrowse::processFileName(first)) << c.text;
    }
    widget.setMultipleModeSeparator(QStringLiteral("||"));
    widget.setFileNames({QStringLiteral("/x"), QStringLiteral("/y")});
    EXPECT_EQ(edit(widget)->text(), QStringLiteral("/x||/y"));
}

TEST(FileNameEditWithBrowseTest, DropsFillTheEdit)
{
    const struct
    {
        bool multiple;
        QList<QUrl> urls;
        const char *text;
    } cases[] = {
        {false, {QUrl::fromLocalFile("/tmp/a.qovlog"), QUrl::fromLocalFile("/tmp/b")},
            "/tmp/a.qovlog"},
        {false, {QUrl("https://example.invalid/a.qovp")}, ""},
        {true, {QUrl::fromLocalFile("/tmp/a"), QUrl::fromLocalFile("/tmp/b")}, "/tmp/a||/tmp/b"},
        {true,
            {QUrl::fromLocalFile("/tmp/a"), QUrl("https://example.invalid/x"),
                QUrl::fromLocalFile("/tmp/b")},
            "/tmp/a||||/tmp/b"},
    };
    for (const auto &c : cases) {
        FileNameEditWithBrowse widget;
        widget.setMultipleMode(c.multiple);
        widget.setFileName(QStringLiteral("old"));
        QSignalSpy dropped(&widget, &FileNameEditWithBrowse::dropTriggered);
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_TRUE(drop(widget, data));
        EXPECT_EQ(edit(widget)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(dropped.count(), 1);
        if (c.multiple) { // the web address's empty piece is skipped
            EXPECT_EQ(widget.fileNames(), QStringList({"/tmp/a", "/tmp/b"}));
        }
    }
}

TEST(FileNameEditWithBrowseTest, DataWithoutUrlsIsRefused)
{
    FileNameEditWithBrowse widget;
    widget.setFileName(QStringLiteral("old"));
    QSignalSpy dropped(&widget, &FileNameEditWithBrowse::dropTriggered);
    QMimeData data;
    data.setText(QStringLiteral("/tmp/a"));

    QDragEnterEvent enter(
        QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&widget, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(drop(widget, data));
    EXPECT_EQ(edit(widget)->text(), QStringLiteral("old"));
    EXPECT_EQ(dropped.count(), 0);

    data.setUrls({QUrl::fromLocalFile("/tmp/a")});
    QDragEnterEvent withUrls(
        QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &withUrls);
    EXPECT_TRUE(withUrls.isAccepted());
    EXPECT_EQ(withUrls.dropAction(), Qt::LinkAction);
}

TEST(FileNameEditWithBrowseTest, BrowseRunsTheDialogOfThePurpose)
{
    const struct
    {
        FileNameEditWithBrowse::Purpose purpose;
        bool multiple;
        const char *answer;
        FileDialogs::Mode mode;
        const char *text;
        int emitted;
    } cases[] = {
        {FileNameEditWithBrowse::Open, false, "/tmp/a.qovp", FileDialogs::Mode::Open, "/tmp/a.qovp",
            1},
        // A cancelled single open keeps the text and still reports.
        {FileNameEditWithBrowse::Open, false, "", FileDialogs::Mode::Open, "old", 1},
        {FileNameEditWithBrowse::Open, true, "/tmp/a\n/tmp/b", FileDialogs::Mode::OpenFiles,
            "/tmp/a||/tmp/b", 1},
        {FileNameEditWithBrowse::Open, true, "", FileDialogs::Mode::OpenFiles, "old", 0},
        {FileNameEditWithBrowse::Save, false, "/tmp/out.json", FileDialogs::Mode::Save,
            "/tmp/out.json", 1},
        {FileNameEditWithBrowse::Save, false, "", FileDialogs::Mode::Save, "old", 0},
    };
    for (const auto &c : cases) {
        FileDialogAnswer answer {QString::fromUtf8(c.answer)};
        FileNameEditWithBrowse widget;
        widget.setPurpose(c.purpose);
        widget.setMultipleMode(c.multiple);
        widget.setParameters(
            QStringLiteral("Pick"), QStringLiteral("/tmp"), QStringLiteral("Any (*)"), nullptr, {});
        widget.setFileName(QStringLiteral("old"));
        QSignalSpy browsed(&widget, &FileNameEditWithBrowse::browseTriggered);
        widget.findChild<QPushButton *>(QStringLiteral("browseButton"))->click();

        ASSERT_EQ(answer.requests.size(), 1u) << c.answer;
        EXPECT_EQ(answer.requests[0].mode, c.mode);
        EXPECT_EQ(answer.requests[0].caption, QStringLiteral("Pick"));
        EXPECT_EQ(answer.requests[0].path, QStringLiteral("/tmp"));
        EXPECT_EQ(answer.requests[0].filter, QStringLiteral("Any (*)"));
        EXPECT_EQ(edit(widget)->text(), QString::fromUtf8(c.text)) << c.answer;
        EXPECT_EQ(browsed.count(), c.emitted) << c.answer;
    }
}

TEST(FileNameEditWithBrowseTest, TheRealSingleOpenDialogReportsItsEndEitherWay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("a.qovp"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool accept : {false, true}) {
        FileNameEditWithBrowse widget;
        widget.setDir(folder.path());
        widget.setFileName(QStringLiteral("old"));
        QSignalSpy browsed(&widget, &FileNameEditWithBrowse::browseTriggered);
        widget.browse();
        auto *dialog = widget.findChild<QFileDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(browsed.count(), 0);
        if (accept) {
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
        EXPECT_EQ(browsed.count(), 1) << accept;
        EXPECT_EQ(edit(widget)->text(), accept ? chosen : QStringLiteral("old"));
    }
}
