/*
 * Drives a picture area through drops, clicks, chooser answers and its own file signal, then
 * checks the tile row, the copies in the feedback folder and the signals sent. The fixture answers
 * file dialogs from m_answer, writes source pictures under a temporary home and recognises each
 * copy by its bytes, because copies get new names. Row behaviour is covered by a table of cases
 * that share one test body: set up, clear the count spy, act, compare. Separate tests cover the
 * size limit, failed copies, clearing and looks, and a last suite loads the icons.
 */
#include "Feature/Feedback/Widgets/FBPicShowArea.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Feedback/Widgets/FBFileSelectWidget.h"
#include "Feature/Feedback/Widgets/FBPicShowWidget.h"
#include "support/LogCapture.h"
#include "support/PointerEvents.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// A PNG whose pixels tell it apart; padded after its end chunk, which readers never look
// at, so that it still loads at any size.
QByteArray pngBytes(int side, qint64 paddedTo = 0)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Pictures of different sides differ in dimensions as well as in red, for example 30 for side
    // 10 and 33 for side 11, so no two encode to the same bytes.
    image.fill(QColor(side * 3 % 256, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // With the default of 0 nothing is appended and the plain PNG comes back.
    if (paddedTo > bytes.size())
        bytes.append(QByteArray(paddedTo - bytes.size(), '\0'));
    return bytes;
}

class FBPicShowAreaTest : public TempHomeTest
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The lambda reads m_answer only when a dialog is requested, so a test can set its answer
        // any time before the click that opens one. Each request is recorded first, which lets
        // tests count dialogs.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_asked << request;
            return m_answer;
        });
        m_area = std::make_unique<FBPicShowArea>();
        m_area->show();
        // The visibility checks and the childAt lookups need a window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_area.get()));
        // The spies are attached after construction and showing, so anything signalled during
        // those steps is not counted.
        m_counts
            = std::make_unique<QSignalSpy>(m_area.get(), &FBPicShowArea::screenShotFilesChanged);
        m_tooBig = std::make_unique<QSignalSpy>(m_area.get(), &FBPicShowArea::FBPicFileSizeDa);
    }
    // The lambda captured this, so it is replaced before the fixture goes away.
    void TearDown() override { FileDialogs::setAnswerer({}); }

    // A picture named name under its own sub-folder; side sets its content.
    QString picture(
        const QString &name, int side, qint64 paddedTo = 0, const QString &folder = "src")
    {
        const QString path = m_home.home() + "/" + folder + "/" + name;
        EXPECT_TRUE(qovtest::writeFile(path, pngBytes(side, paddedTo)));
        // Keyed by full path, so two files with the same name in different folders keep separate
        // entries, while writing the same path again just replaces its entry.
        m_sources[path] = name;
        return path;
    }
    // One byte over the limit but still a loadable PNG, so only its size can get it refused.
    QString tooBig() { return picture("big.png", 7, FBPicShowWidget::k_maxPicFileSize + 1); }

    // The row helpers walk this layout rather than the child list, because layout order is the
    // order on screen.
    QHBoxLayout *row() const
    {
        return qobject_cast<QHBoxLayout *>(
            m_area->findChild<QWidget *>("dropAreaWidget")->layout());
    }
    QLabel *hint() const { return m_area->findChild<QLabel *>("FBPicShowAreaLabel"); }

    // The tile row as letters: P a picture, A the add tile.
    QString rowKinds() const
    {
        QString kinds;
        for (int i = 0; i < row()->count(); ++i) {
            // A spacer item has no widget; the casts turn that null into null again, so spacers
            // add no letter.
            QWidget *widget = row()->itemAt(i)->widget();
            if (qobject_cast<FBPicShowWidget *>(widget))
                kinds += 'P';
            else if (qobject_cast<FBFileSelectWidget *>(widget))
                kinds += 'A';
        }
        return kinds;
    }
    // The pointers are borrowed, so fetch the list again after an action that can remove a tile.
    QList<FBPicShowWidget *> tiles() const
    {
        QList<FBPicShowWidget *> found;
        for (int i = 0; i < row()->count(); ++i)
            if (auto *tile = qobject_cast<FBPicShowWidget *>(row()->itemAt(i)->widget()))
                found << tile;
        return found;
    }
    // Which source file each shown copy holds, in row order.
    QStringList shownSources() const
    {
        QStringList names;
        // A copy that matches no source adds nothing and shortens the list, while two sources with
        // equal bytes would both be listed. Give each picture in a test its own side to keep the
        // match unique.
        for (const QString &copy : m_area->getPicFiles()) {
            const QByteArray bytes = qovtest::readFile(copy);
            for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it)
                if (qovtest::readFile(it.key()) == bytes)
                    names << it.value();
        }
        return names;
    }
    // Emits the area's signal directly, which skips the chooser and leaves m_asked untouched.
    void add(const QStringList &files) { emit m_area->FBFileSelected(files); }

    // The drag events only borrow this data, so the caller must keep it alive until they have been
    // handled.
    static std::unique_ptr<QMimeData> uriList(const QStringList &files)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        return data;
    }
    // Returns whether the drag was let in, as a drag manager reads it.
    static bool dragEnter(QWidget *target, const QMimeData *data)
    {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        // Both conditions count: an accepted event whose action is IgnoreAction is still a
        // refusal.
        return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
    }
    // The drag enters first: the application hands a drop only to the widget it entered.
    // Returns whether the drop was taken.
    static bool drop(QWidget *target, const QMimeData *data)
    {
        dragEnter(target, data);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
    static bool drop(QWidget *target, const QStringList &files)
    {
        // The temporary data lives until the end of this full expression, which covers both the
        // enter and the drop event.
        return drop(target, uriList(files).get());
    }
    // A click on whatever widget of the area lies at pos, as the pointer would deliver it.
    void clickAt(const QPoint &pos)
    {
        // childAt gives null where no child lies, and then the area itself takes the click.
        QWidget *target = m_area->childAt(pos);
        if (!target)
            target = m_area.get();
        // The click position must be in the target's own coordinates, hence the mapping from the
        // area.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_area.get(), pos));
    }
    // Halfway across and ten pixels above the bottom edge; the cases count on no tile reaching
    // this far down.
    QPoint emptyPoint() const { return QPoint(m_area->width() / 2, m_area->height() - 10); }
    QPoint centreOf(QWidget *widget) const
    {
        return widget->mapTo(m_area.get(), widget->rect().center());
    }
    // Runs posted events, such as layout requests, so that the checks see the finished row.
    void settle() { QApplication::processEvents(); }

    std::unique_ptr<FBPicShowArea> m_area;
    // Declared after the area, so both spies are destroyed before it.
    std::unique_ptr<QSignalSpy> m_counts;
    std::unique_ptr<QSignalSpy> m_tooBig;
    QList<FileDialogs::Request> m_asked;
    // Paths joined by newlines, as the dialog would return them. Left empty, it makes the chooser
    // add nothing.
    QString m_answer;
    QMap<QString, QString> m_sources;
};

// Declared ahead because EdgeCase::act takes a pointer to the fixture, while the fixture in turn
// needs EdgeCase as its parameter type.
class FBPicShowAreaEdgeTest;

// One table row: how many pictures to show first, what to do, and the state the area must end in.
struct EdgeCase
{
    const char *name;
    // At most 3, since the test body has only three names to draw from.
    int shownBefore;
    std::function<void(FBPicShowAreaEdgeTest *)> act;
    // Letters as given by rowKinds; an empty string also means that the hint must be visible.
    QString kinds;
    QStringList sources;
    int lastCount; // -1: no count signalled by the action
    int tooBigSignals;
    int dialogsOpened;
};

class FBPicShowAreaEdgeTest : public FBPicShowAreaTest,
                              public ::testing::WithParamInterface<EdgeCase>
{
public:
    FBPicShowArea *area() const { return m_area.get(); }
    // Filled by an action with the paths of copies it removes; the test body then expects those
    // files to be gone.
    QStringList removedCopies;
};

TEST_P(FBPicShowAreaEdgeTest, EndsInTheExpectedRow)
{
    const EdgeCase &c = GetParam();
    const QStringList initial = {"a.png", "b.png", "c.png"};
    QStringList shown;
    // Sides 10, 11 and 12 go to a, b and c; the cases use other sides for their own pictures, so
    // content never clashes.
    for (int i = 0; i < c.shownBefore; ++i)
        shown << picture(initial.at(i), 10 + i);
    add(shown);
    settle();
    // Drops the counts signalled by the setup, so that lastCount speaks only of the action. The
    // other two records are not cleared and cover the setup as well.
    m_counts->clear();

    c.act(this);
    settle();

    EXPECT_EQ(rowKinds(), c.kinds);
    EXPECT_EQ(shownSources(), c.sources);
    if (c.lastCount < 0)
        EXPECT_EQ(m_counts->count(), 0);
    else {
        // Only the last value is compared, as one action may signal several counts on its way.
        ASSERT_FALSE(m_counts->isEmpty());
        EXPECT_EQ(m_counts->last().at(0).toInt(), c.lastCount);
    }
    EXPECT_EQ(m_tooBig->count(), c.tooBigSignals);
    EXPECT_EQ(m_asked.size(), c.dialogsOpened);
    // The hint and the tiles exclude each other: it shows exactly when the row is empty.
    EXPECT_EQ(hint()->isVisible(), c.kinds.isEmpty());
    for (const QString &copy : removedCopies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << qPrintable(copy);
}

void removeTile(FBPicShowAreaEdgeTest *t, int index)
{
    FBPicShowWidget *tile = t->tiles().at(index);
    // The path has to be read before the click, because the tile may not outlive it.
    t->removedCopies << tile->getPicFile();
    // The pointer enters the tile first, since the button must be visible before it is clicked.
    qovtest::sendEnter(tile, QPointF(5, 5));
    auto *button = tile->findChild<QPushButton *>("FBPicShowRmBtn");
    // A failed ASSERT leaves only this helper; the test body then carries on with its checks.
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, FBPicShowAreaEdgeTest,
    ::testing::Values(EdgeCase {"FiveChosenOnAnEmptyArea", 0,
                          [](FBPicShowAreaEdgeTest *t) {
                              // Five files meet room for three: p0 to p2 stay in the order chosen,
                              // p3 and p4 are left out, and a full row has no add tile.
                              QStringList five;
                              for (int i = 0; i < 5; ++i)
                                  five << t->picture(QString("p%1.png").arg(i), 20 + i);
                              t->m_answer = five.join('\n');
                              t->clickAt(t->emptyPoint());
                          },
                          "PPP", {"p0.png", "p1.png", "p2.png"}, 3, 0, 1},
        EdgeCase {"TwoShownThreeDropped", 2,
            [](FBPicShowAreaEdgeTest *t) {
                // Two shown leave one place, so d0 gets it and d1 and d2 are left out.
                t->drop(t->area(),
                    {t->picture("d0.png", 30), t->picture("d1.png", 31), t->picture("d2.png", 32)});
            },
            "PPP", {"a.png", "b.png", "d0.png"}, 3, 0, 0},
        EdgeCase {"OneShownFirstChosenTooBig", 1,
            [](FBPicShowAreaEdgeTest *t) {
                // One shown leaves two places, and the refused file uses one of them up: big.png
                // is reported, e1 is added and e2 stays out although the row ends with a free
                // place. Skipping the big file before counting places would give a, e1, e2
                // instead.
                t->add({t->tooBig(), t->picture("e1.png", 41), t->picture("e2.png", 42)});
            },
            "PPA", {"a.png", "e1.png"}, 2, 1, 0},
        EdgeCase {"ThreeShownRefuseDragAndClick", 3,
            [](FBPicShowAreaEdgeTest *t) {
                // A full row turns the drag away, opens no dialog on a click and signals no count,
                // which is what -1 stands for.
                const auto data = FBPicShowAreaTest::uriList({t->picture("x.png", 50)});
                EXPECT_FALSE(t->dragEnter(t->area(), data.get()));
                t->clickAt(t->emptyPoint());
            },
            "PPP", {"a.png", "b.png", "c.png"}, -1, 0, 0},
        EdgeCase {"RemoveTheMiddleOfThree", 3, [](FBPicShowAreaEdgeTest *t) { removeTile(t, 1); },
            "PPA", {"a.png", "c.png"}, 2, 0, 0},
        EdgeCase {"RemoveTheOnlyOne", 1, [](FBPicShowAreaEdgeTest *t) { removeTile(t, 0); }, "", {},
            0, 0, 0},
        EdgeCase {"ClickOnATileOpensNothing", 1,
            [](FBPicShowAreaEdgeTest *t) { t->clickAt(t->centreOf(t->tiles().at(0))); }, "PA",
            {"a.png"}, -1, 0, 0},
        EdgeCase {"ClickOnTheEmptyAreaChooses", 1,
            [](FBPicShowAreaEdgeTest *t) {
                // The answer must be set before the click, because the dialog is answered while
                // the click is handled.
                t->m_answer = t->picture("f.png", 60);
                t->clickAt(t->emptyPoint());
            },
            "PPA", {"a.png", "f.png"}, 2, 0, 1},
        EdgeCase {"AddTileFillsTheRow", 2,
            [](FBPicShowAreaEdgeTest *t) {
                t->m_answer = t->picture("g.png", 61);
                // The add tile exists here because two pictures leave a place free; once g.png
                // fills it, the expected row has no A left.
                auto *addTile = t->area()->findChild<FBFileSelectWidget *>();
                QTest::mouseClick(
                    addTile->findChild<QPushButton *>("FBFileSelectBtn"), Qt::LeftButton);
            },
            "PPP", {"a.png", "b.png", "g.png"}, 3, 0, 1},
        EdgeCase {"EmptyClickOnEmptyArea", 0,
            [](FBPicShowAreaEdgeTest *t) {
                t->m_answer = t->picture("h.png", 62);
                t->clickAt(t->emptyPoint());
            },
            "PA", {"h.png"}, 1, 0, 1}),
    [](const ::testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

// The limit is inclusive: a file of exactly k_maxPicFileSize bytes is taken and one byte more is
// refused with one signal. Both files hold the same picture with different padding, so size alone
// decides.
TEST_F(FBPicShowAreaTest, SizeLimitIsFiveMebibytes)
{
    const struct
    {
        qint64 size;
        bool taken;
    } cases[] = {
        {FBPicShowWidget::k_maxPicFileSize, true}, {FBPicShowWidget::k_maxPicFileSize + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // The picture taken in the first pass must go, or the second pass would find one tile
        // instead of none.
        m_area->clearShowArea(false);
        m_tooBig->clear();
        const QString path = picture(QString("s%1.png").arg(c.size), 16, c.size);
        ASSERT_EQ(QFileInfo(path).size(), c.size);
        // Shows that the padded file still loads, so a refusal cannot come from a broken picture.
        ASSERT_FALSE(QPixmap(path).isNull());
        add({path});
        settle();
        EXPECT_EQ(tiles().size(), c.taken ? 1 : 0);
        EXPECT_EQ(m_tooBig->count(), c.taken ? 0 : 1);
        EXPECT_EQ(hint()->isVisible(), !c.taken);
    }
}

TEST_F(FBPicShowAreaTest, UnreadableFilesAreNotAddedAndNothingIsReported)
{
    const QString notPicture = m_home.home() + "/src/notes.png";
    ASSERT_TRUE(qovtest::writeFile(notPicture, "plain text"));
    // Three ways to fail: text under a .png name, a path with no file, and an empty path.
    add({notPicture, m_home.home() + "/src/missing.png", QString()});
    settle();
    EXPECT_EQ(rowKinds(), "");
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(m_counts->count(), 0);
    EXPECT_EQ(m_tooBig->count(), 0);
    // No half-made copy may stay behind; isEmpty also holds if the folder was never created.
    EXPECT_TRUE(QDir(FileManager::getFeedbackFolderPath()).isEmpty());
}

TEST_F(FBPicShowAreaTest, FailedCopyIsLoggedAndNotAdded)
{
    // A file where the staging folder should be makes every copy fail.
    const QString staging = FileManager::getFeedbackFolderPath();
    ASSERT_TRUE(qovtest::writeFile(staging, "in the way"));
    LogCapture log;
    add({picture("a.png", 10)});
    settle();
    EXPECT_EQ(rowKinds(), "");
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(m_counts->count(), 0);
    const QStringList warnings = log.messages(QtWarningMsg);
    // Other warnings may be logged too, so one line is enough, but it must name a destination
    // inside the staging folder.
    EXPECT_TRUE(std::any_of(warnings.cbegin(), warnings.cend(), [&](const QString &line) {
        return line.contains("cp PICFILE failed.") && line.contains(staging + "/");
    })) << qPrintable(warnings.join('\n'));
}

TEST_F(FBPicShowAreaTest, SameNameInTheSameSecondGivesTwoCopies)
{
    // Both sources are called shot.png and arrive in one call, so a copy name built only from the
    // source name and a coarse time would collide.
    add({picture("shot.png", 10, 0, "one"), picture("shot.png", 11, 0, "two")});
    const QStringList copies = m_area->getPicFiles();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(copies.at(0), copies.at(1));
    for (const QString &copy : copies) {
        EXPECT_EQ(QFileInfo(copy).absolutePath(), FileManager::getFeedbackFolderPath());
        EXPECT_TRUE(copy.endsWith("_fb.png")) << qPrintable(copy);
        // The copies must be unreadable for the group and for other users.
        EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
    EXPECT_EQ(shownSources(), QStringList({"shot.png", "shot.png"}));
}

TEST_F(FBPicShowAreaTest, DropOntoATileReplacesItsPictureAndCopy)
{
    add({picture("a.png", 10), picture("b.png", 11)});
    settle();
    // The pointer is used again after the drop: the tile widget stays and only its picture and
    // file change.
    FBPicShowWidget *first = tiles().at(0);
    const QString oldCopy = first->getPicFile();
    m_counts->clear();

    const auto data = uriList({picture("n.png", 70)});
    EXPECT_TRUE(dragEnter(first, data.get()));
    // Two files land on one tile. Only n.png is used; o.png neither replaces b.png nor becomes a
    // new tile.
    EXPECT_TRUE(drop(first, {picture("n.png", 70), picture("o.png", 71)}));
    settle();

    EXPECT_EQ(shownSources(), QStringList({"n.png", "b.png"}));
    EXPECT_FALSE(QFileInfo::exists(oldCopy));
    // Two files for two tiles: the replaced copy is deleted and o.png was never copied.
    EXPECT_EQ(QDir(FileManager::getFeedbackFolderPath()).entryList(QDir::Files).size(), 2);
    // Replacing leaves the number of pictures at two, so no count is signalled.
    EXPECT_EQ(m_counts->count(), 0);
    const QPixmap shown = first->findChild<QLabel *>("FBPicShowLabel")->pixmap();
    // The 70-pixel source is scaled down to the label's 52.
    EXPECT_EQ(shown.size(), QSize(52, 52));
}

TEST_F(FBPicShowAreaTest, DropWithoutUriListIsIgnored)
{
    QMimeData text;
    // The text is the path of a real picture, so the refusal rests on the missing URL list alone.
    text.setText(picture("a.png", 10));
    EXPECT_FALSE(drop(m_area.get(), &text));
    EXPECT_EQ(rowKinds(), "");
}

TEST_F(FBPicShowAreaTest, ChooserAsksForPicturesFromHome)
{
    // No answer is set, so this is a dialog closed without a choice: the request is recorded and
    // the row stays empty.
    clickAt(emptyPoint());
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked[0].mode, FileDialogs::Mode::OpenFiles);
    EXPECT_EQ(m_asked[0].caption, "选择图片");
    EXPECT_EQ(m_asked[0].path, QDir::homePath());
    EXPECT_EQ(m_asked[0].filter, "Images (*.png *jpeg *.xpm *.jpg)");
    EXPECT_EQ(rowKinds(), "");
    EXPECT_EQ(hint()->property("st").toString(), "");
}

TEST_F(FBPicShowAreaTest, ClearingDeletesEveryCopy)
{
    add({picture("a.png", 10), picture("b.png", 11)});
    const QStringList copies = m_area->getPicFiles();
    ASSERT_EQ(copies.size(), 2);
    m_counts->clear();

    m_area->clearShowArea(true);
    settle();
    EXPECT_EQ(rowKinds(), "");
    EXPECT_TRUE(hint()->isVisible());
    // Clearing two pictures signals once, with 0, and not once for each tile.
    ASSERT_EQ(m_counts->count(), 1);
    EXPECT_EQ(m_counts->last().at(0).toInt(), 0);
    for (const QString &copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy));

    add({picture("c.png", 12)});
    const QStringList later = m_area->getPicFiles();
    m_counts->clear();
    // Destroying the area also deletes its copies but must not signal a count. The paths were read
    // beforehand, as the area can no longer be asked.
    m_area.reset();
    EXPECT_EQ(m_counts->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(later.at(0)));
}

TEST_F(FBPicShowAreaTest, HintIsCentredAndFitsItsText)
{
    QLabel *label = hint();
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_EQ(label->width(), std::max(156, textWidth));
    m_area->resize(500, 300);
    settle();
    // Integer division, as in the area itself: a label 156 wide starts at (500 - 156) / 2 = 172.
    EXPECT_EQ(label->x(), (500 - label->width()) / 2);
    EXPECT_EQ(label->y(), (300 - label->height()) / 2);
    EXPECT_EQ(m_area->findChild<QWidget *>("dropAreaWidget")->size(), QSize(500, 300));
}

TEST_F(FBPicShowAreaTest, PanelIsDarkAndTilesAreWhite)
{
    add({picture("a.png", 10)});
    settle();
    // grab paints the area and its children into an image, so the style sheet colours can be read
    // pixel by pixel.
    const QImage grab = m_area->grab().toImage();
    EXPECT_EQ(QColor(grab.pixel(m_area->width() - 5, m_area->height() - 5)), QColor(41, 44, 50));
    // The tile's white panel shows in the one-pixel rim around its picture.
    const QPoint rim = tiles().at(0)->mapTo(m_area.get(), QPoint(0, 26));
    EXPECT_EQ(QColor(grab.pixel(rim)), QColor(Qt::white));
}

} // namespace

namespace {

TEST(FeedbackIconsTest, EveryIconLoadsAtItsSize)
{
    const struct
    {
        const char *path;
        int side;
    } icons[] = {{":/res/Feature/Feedback/feedback_file_select.svg", 52},
        {":/res/Feature/Feedback/feedback_file_select_pressed.svg", 52},
        {":/res/Feature/Feedback/feedback_file_remove.svg", 20},
        {":/res/Feature/Feedback/feedback_file_remove_pressed.svg", 20}};
    for (const auto &icon : icons) {
        SCOPED_TRACE(icon.path);
        const QImage image(QString::fromLatin1(icon.path));
        // Null means a missing resource or no SVG support in Qt's image plug-ins; the traced path
        // tells which icon it was.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(icon.side, icon.side));
    }
}

} // namespace
