/*
 * Checks the file name field with its Browse button: how typed, set, dropped and browsed names
 * reach the line edit and how they are read back. The edit's text is the single state behind
 * fileName and fileNames, so most tests seed it with "old" and then look at what replaced it.
 * Browsing is tested in two ways: an answerer set through FileDialogs replies at once and records
 * the request, while tests without one drive the QFileDialog that the widget opens as its child.
 * The answerer is shared by the whole process, so whoever sets it has to clear it again.
 */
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

// Finds the inner line edit by object name and gives null when there is none. The form test
// asserts that it exists; the other tests use the result unchecked.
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
    // Being accepted is not enough: of the two actions offered, the widget must also have settled
    // on the link.
    return event.isAccepted() && event.dropAction() == Qt::LinkAction;
}

// Answers file dialogs with one fixed string while it lives and keeps the requests in order. The
// installed callback holds a pointer to this object, so the destructor takes it out before the
// request list goes away.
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
    // The two derived widgets are told apart by the purpose they start with.
    EXPECT_EQ(FileNameEditWithOpenBrowse().getPurpose(), FileNameEditWithBrowse::Open);
    EXPECT_EQ(FileNameEditWithSaveBrowse().getPurpose(), FileNameEditWithBrowse::Save);
}

TEST(FileNameEditWithBrowseTest, OnePairOfEnclosingQuotesIsStripped)
{
    // A pair counts only when both ends carry the same quote character, and one layer goes at a
    // time: two double quotes on each side leave one on each side. A lone quote gives an empty
    // name, just as an empty pair does, while a quote at the end only stays part of the name.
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
    // Empty pieces vanish on reading: "/a||||/b" splits into "/a", an empty piece and "/b", and
    // two names remain. The row with "X" shows that the separator is matched by case, since "/axb"
    // stays whole.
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
        // For the quoted row this expects /a without quotes, although fileNames has just returned
        // the same piece with them.
        EXPECT_EQ(widget.fileName(), FileNameEditWithBrowse::processFileName(first)) << c.text;
    }
    widget.setMultipleModeSeparator(QStringLiteral("||"));
    // The way back: a list of names is joined with the current separator into the text of the
    // edit.
    widget.setFileNames({QStringLiteral("/x"), QStringLiteral("/y")});
    EXPECT_EQ(edit(widget)->text(), QStringLiteral("/x||/y"));
}

TEST(FileNameEditWithBrowseTest, DropsFillTheEdit)
{
    // A single field takes the first URL and ignores the rest. A web address has no local path and
    // so becomes an empty string, which still replaces the old text in single mode and leaves an
    // empty piece between two separators in multiple mode.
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
        // Seeds the field so that the row expecting empty text can tell a drop that cleared it
        // from one that did nothing.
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
    // Starts out refused, so an accepted state afterwards could only come from the widget.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&widget, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(drop(widget, data));
    EXPECT_EQ(edit(widget)->text(), QStringLiteral("old"));
    EXPECT_EQ(dropped.count(), 0);

    // The text set above stays in the data next to the URLs, so it is the presence of URLs that
    // turns the refusal into acceptance.
    data.setUrls({QUrl::fromLocalFile("/tmp/a")});
    QDragEnterEvent withUrls(
        QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &withUrls);
    EXPECT_TRUE(withUrls.isAccepted());
    EXPECT_EQ(withUrls.dropAction(), Qt::LinkAction);
}

TEST(FileNameEditWithBrowseTest, BrowseRunsTheDialogOfThePurpose)
{
    // Several chosen files come back as one answer with a line feed between the names, which the
    // widget turns into its own separator. An empty answer stands for a cancelled dialog; what is
    // emitted then depends on purpose and mode, hence a count for each row.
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
        // Made anew for each row, so the request list starts empty, and declared before the
        // widget, so the answerer is in place for as long as the widget exists.
        FileDialogAnswer answer {QString::fromUtf8(c.answer)};
        FileNameEditWithBrowse widget;
        widget.setPurpose(c.purpose);
        widget.setMultipleMode(c.multiple);
        widget.setParameters(
            QStringLiteral("Pick"), QStringLiteral("/tmp"), QStringLiteral("Any (*)"), nullptr, {});
        widget.setFileName(QStringLiteral("old"));
        QSignalSpy browsed(&widget, &FileNameEditWithBrowse::browseTriggered);
        // With an answerer set, the whole exchange is over when click returns, so the checks need
        // no event loop.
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
    // The file is created on disk because an open dialog may refuse a name that does not exist.
    const QString chosen = folder.filePath(QStringLiteral("a.qovp"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool accept : {false, true}) {
        FileNameEditWithBrowse widget;
        widget.setDir(folder.path());
        widget.setFileName(QStringLiteral("old"));
        QSignalSpy browsed(&widget, &FileNameEditWithBrowse::browseTriggered);
        // No answerer is set here, so browse opens a QFileDialog and returns while it is still
        // open. That is why nothing may have been reported yet.
        widget.browse();
        auto *dialog = widget.findChild<QFileDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(browsed.count(), 0);
        if (accept) {
            dialog->selectFile(chosen);
            // QFileDialog::accept is protected, so it is called by name through the meta-object;
            // reject is public and can be called directly.
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
        // The signal marks the end of the dialog, not a choice: one emission on accept and one on
        // reject, with the text telling them apart.
        EXPECT_EQ(browsed.count(), 1) << accept;
        EXPECT_EQ(edit(widget)->text(), accept ? chosen : QStringLiteral("old"));
    }
}

namespace {

// The second entry of this list is the one the tests preselect. A dialog that ignored the caller's
// choice would show the first entry and fail the check.
const QString kFilters = QStringLiteral("Projects (*.qovp);;Logs (*.qovlog *.txt)");
const QString kProjects = QStringLiteral("Projects (*.qovp)");
const QString kLogs = QStringLiteral("Logs (*.qovlog *.txt)");

} // namespace

// The open dialogs, one file and several, are real here: they show the caller's filter and
// options, and an accepted one writes the filter in use back to the caller's string.
TEST(FileNameEditWithBrowseTest, TheOpenDialogsTakeTheSelectedFilterAndOptionsAndReportTheFilter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("a.qovp"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool multiple : {false, true}) {
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(testing::Message() << "multiple " << multiple << " accept " << accept);
            QString selected = kLogs;
            FileNameEditWithBrowse widget;
            widget.setMultipleMode(multiple);
            // The widget gets the address of the caller's string and may write to it when the
            // dialog ends, so the string has to outlive the widget. Being declared first, it does.
            widget.setParameters(QStringLiteral("Pick"), folder.path(), kFilters, &selected,
                QFileDialog::ReadOnly | QFileDialog::DontResolveSymlinks);
            widget.browse();
            auto *dialog = widget.findChild<QFileDialog *>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->selectedNameFilter(), kLogs);
            EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
            // This option is not among those passed in, yet the dialog must have it along with the
            // caller's two.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));

            // The filter is changed before either end, so the outcome shows what reaches the
            // caller: accepting writes the new filter, rejecting leaves the preselected one.
            dialog->selectNameFilter(kProjects);
            if (accept) {
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
            EXPECT_EQ(selected, accept ? kProjects : kLogs);
            // No name was set on this widget, so a rejected dialog leaves the edit empty.
            EXPECT_EQ(edit(widget)->text(), accept ? chosen : QString());
        }
    }
}

// Where a test answers in place of the dialog it sees the same settings, and its answer's
// filter, or else the one shown first, reaches the caller's string.
TEST(FileNameEditWithBrowseTest, EveryRunHandsTheFilterAndOptionsToTheDialogAndKeepsTheAnswer)
{
    const struct
    {
        FileNameEditWithBrowse::Purpose purpose;
        bool multiple;
        const char *selected;
        const char *answer;
        const char *answeredFilter;
        const char *selectedAfter;
    } cases[] = {
        {FileNameEditWithBrowse::Open, false, "Logs (*.qovlog *.txt)", "/tmp/a.qovp",
            "Projects (*.qovp)", "Projects (*.qovp)"},
        {FileNameEditWithBrowse::Open, true, "Logs (*.qovlog *.txt)", "/tmp/a\n/tmp/b",
            "Projects (*.qovp)", "Projects (*.qovp)"},
        {FileNameEditWithBrowse::Save, false, "Logs (*.qovlog *.txt)", "/tmp/out.txt",
            "Projects (*.qovp)", "Projects (*.qovp)"},
        // The filters left alone: the asked one, or the first when the list lacks it.
        {FileNameEditWithBrowse::Save, false, "Logs (*.qovlog *.txt)", "/tmp/out.txt", "",
            "Logs (*.qovlog *.txt)"},
        {FileNameEditWithBrowse::Open, false, "Images (*.png)", "/tmp/a.qovp", "",
            "Projects (*.qovp)"},
        // Cancelled: the string stays.
        {FileNameEditWithBrowse::Open, false, "Logs (*.qovlog *.txt)", "", "Projects (*.qovp)",
            "Logs (*.qovlog *.txt)"},
        {FileNameEditWithBrowse::Open, true, "Logs (*.qovlog *.txt)", "", "Projects (*.qovp)",
            "Logs (*.qovlog *.txt)"},
        {FileNameEditWithBrowse::Save, false, "Logs (*.qovlog *.txt)", "", "Projects (*.qovp)",
            "Logs (*.qovlog *.txt)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.purpose << " " << c.multiple << " " << c.answer);
        std::vector<FileDialogs::Request> requests;
        // The callback refers to locals of this loop pass, so it is removed right after browse and
        // before they go out of scope.
        FileDialogs::setAnswerer([&](const FileDialogs::Request &request) {
            requests.push_back(request);
            // An answer can carry a filter besides the file name. An empty filter means that the
            // selection was left alone.
            return FileDialogs::Answer(
                QString::fromUtf8(c.answer), QString::fromUtf8(c.answeredFilter));
        });
        QString selected = QString::fromUtf8(c.selected);
        FileNameEditWithBrowse widget;
        widget.setPurpose(c.purpose);
        widget.setMultipleMode(c.multiple);
        widget.setParameters(QStringLiteral("Pick"), QStringLiteral("/tmp"), kFilters, &selected,
            QFileDialog::ReadOnly);
        widget.browse();
        FileDialogs::setAnswerer({});

        ASSERT_EQ(requests.size(), 1u);
        // The request carries the caller's string as it is, even "Images (*.png)", which the list
        // lacks. The fall back to the first filter shows only in what is written afterwards.
        EXPECT_EQ(requests[0].selectedFilter, QString::fromUtf8(c.selected));
        EXPECT_EQ(requests[0].options, QFileDialog::Options(QFileDialog::ReadOnly));
        EXPECT_EQ(selected, QString::fromUtf8(c.selectedAfter));
    }

    // Without a string of the caller's nothing is asked first and nothing is written.
    FileDialogAnswer answer {QStringLiteral("/tmp/a.qovp")};
    FileNameEditWithBrowse widget;
    widget.setFilter(kFilters);
    widget.browse();
    ASSERT_EQ(answer.requests.size(), 1u);
    EXPECT_TRUE(answer.requests[0].selectedFilter.isEmpty());
    EXPECT_EQ(edit(widget)->text(), QStringLiteral("/tmp/a.qovp"));
}
