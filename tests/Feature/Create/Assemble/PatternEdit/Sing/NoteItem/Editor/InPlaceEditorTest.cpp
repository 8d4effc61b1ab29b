#include "EditorFixture.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include "Component/LanguageUtils/Chinese/ChineseUtils.h"
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"
#include "Component/Project/ProjectTestLanguages.h"

namespace {

class InPlaceEditorTest : public EditorFixture
{
};

// The real tables' lines for 你 and 好: their readings and the spelling "hao", which the
// shared plan lacks. This program has no pinyin table, so they are loaded for the test only.
class InPlaceEditorReadingsTest : public InPlaceEditorTest
{
protected:
    void SetUp() override
    {
        // After the scene, which loads the shared plans when it is the first one made.
        InPlaceEditorTest::SetUp();
        QJsonObject plan = testChineseLanguagePlan();
        QJsonObject ids = plan.value(QStringLiteral("phon_id")).toObject();
        ids.insert(QStringLiteral("h"), 8);
        ids.insert(QStringLiteral("ao"), 9);
        plan.insert(QStringLiteral("phon_id"), ids);
        QJsonObject classes = plan.value(QStringLiteral("phon_class")).toObject();
        for (const auto &[kind, phone] : {std::pair {"head", "h"}, std::pair {"tail", "ao"}}) {
            QJsonArray phones = classes.value(QLatin1String(kind)).toArray();
            phones.append(QLatin1String(phone));
            classes.insert(QLatin1String(kind), phones);
        }
        plan.insert(QStringLiteral("phon_class"), classes);
        QJsonObject dict = plan.value(QStringLiteral("dict")).toObject();
        dict.insert(QStringLiteral("hao"), QJsonArray {QStringLiteral("h"), QStringLiteral("ao")});
        plan.insert(QStringLiteral("dict"), dict);
        ChineseUtils::instance()->loadConfigPlan(plan);
        PinyinHelper::instance()->loadConfigData(QByteArray(R"({"你": "ni", "好": "hao"})"));
    }
    void TearDown() override
    {
        InPlaceEditorTest::TearDown();
        // The shared test plan back.
        ChineseUtils::instance()->loadConfigPlan(testChineseLanguagePlan());
        // Empty again, as the other tests find it; the empty table's assertion lands in this
        // test's log after its check.
        PinyinHelper::instance()->loadConfigData(QByteArray("{}"));
    }
};

// Preedit is no text yet; the committed "你好" plus Return fills two notes as one step, and
// they sing their characters' phonemes.
TEST_F(InPlaceEditorReadingsTest, inputMethodTextCommitsAsOneStep)
{
    QTextEdit *field = openLyricEditor(2)->textEdit();
    ASSERT_TRUE(query(Qt::ImEnabled).toBool());

    QInputMethodEvent preedit(QStringLiteral("nihao"), {});
    QCoreApplication::sendEvent(focusObject(), &preedit);
    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "哩", "吗", "-", "你", "-"}));
    EXPECT_EQ(editingIndex(), 2);
    EXPECT_EQ(undoCount(), 0);

    commitText(QStringLiteral("你好"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("你好"));
    type(Qt::Key_Return);

    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "你", "好", "-", "你", "-"}));
    // Filled lyrics sing their own default phonemes, which the phoneme editor starts from.
    EXPECT_EQ(pattern()->getNoteAt(2)->syllable().toString(), QString());
    EXPECT_EQ(pattern()->getNoteAt(3)->syllable().toString(), QString());
    EXPECT_EQ(pattern()->getNoteAt(2)->effectiveSyllable().toString(), QStringLiteral("n i"));
    EXPECT_EQ(pattern()->getNoteAt(3)->effectiveSyllable().toString(), QStringLiteral("h ao"));
    EXPECT_EQ(item(3)->syllableEdit()->entityText(), QStringLiteral("h ao"));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(undoCount(), 1);
    undo()->undo();
    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "哩", "吗", "-", "你", "-"}));
    undo()->redo();
    EXPECT_EQ(lyrics().mid(2, 2), (QStringList {"你", "好"}));
}

// Where the input method draws: the cursor rectangle the view answers, through the item
// transform, lies in the editor's field in window coordinates, also after a scroll.
TEST_F(InPlaceEditorTest, inputMethodTransformKeepsTheCursorInTheEditor)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QTextEdit *field = editor->textEdit();
    QGraphicsProxyWidget *proxy = item(2)->graphemeEdit()->proxy();
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(focusObject(), m_view.get());
    QWidget *viewport = m_view->viewport();
    // The viewport does not start at the window's corner, so a missing transform shows.
    ASSERT_NE(viewport->mapTo(viewport->window(), QPoint(0, 0)), QPoint(0, 0));

    const auto check = [&](const char *when) {
        const QRectF cursor = query(Qt::ImCursorRectangle).toRectF();
        const QRectF inWindow = QGuiApplication::inputMethod()->inputItemTransform().mapRect(cursor);
        const QRectF fieldInScene
            = proxy->mapRectToScene(QRectF(field->mapTo(editor, QPoint(0, 0)), field->size()));
        const QRect fieldInViewport = m_view->mapFromScene(fieldInScene).boundingRect();
        const QRect fieldInWindow(
            viewport->mapTo(viewport->window(), fieldInViewport.topLeft()), fieldInViewport.size());
        EXPECT_TRUE(fieldInWindow.adjusted(-1, -1, 1, 1).contains(inWindow.center().toPoint()))
            << when;
    };
    check("before the scroll");
    QScrollBar *bar = m_view->horizontalScrollBar();
    bar->setValue(bar->value() + 40);
    QCoreApplication::processEvents();
    check("after the scroll");
}

// Opening the editor leaves the view as the window's focus object; the input method must
// still hear that the focus object now takes text (IBus starts its session, and places its
// candidates, only then), and hear of every caret move while a preedit grows.
TEST_F(InPlaceEditorTest, openingTheEditorStartsAnInputMethodSession)
{
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    ASSERT_EQ(focusObject(), m_view.get());
    QSignalSpy focusNews(qApp, &QGuiApplication::focusObjectChanged);
    openLyricEditor(2);
    ASSERT_GE(focusNews.count(), 1);
    EXPECT_EQ(focusNews.last().at(0).value<QObject *>(), m_view.get());
    EXPECT_TRUE(query(Qt::ImEnabled).toBool());

    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &preedit);
    const QRectF before = query(Qt::ImCursorRectangle).toRectF();
    QInputMethodEvent longer(QStringLiteral("nihao"), {});
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &longer);
    EXPECT_GT(query(Qt::ImCursorRectangle).toRectF().left(), before.left());
}

// Keys on the open lyric editor of note 2 after "一" was typed.
struct KeyCase
{
    const char *name;
    int key;
    QString lyricAfter;
    int editingAfter;
    int steps;
};

void PrintTo(const KeyCase &keyCase, std::ostream *os)
{
    *os << keyCase.name;
}

class EditorKeyTest : public InPlaceEditorTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(EditorKeyTest, keyEndsOrMovesTheEdit)
{
    const KeyCase &keyCase = GetParam();
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QSignalSpy finished(editor, &NoteLRCEditGraphemeWidget::editFinished);
    commitText(QStringLiteral("一"));

    type(keyCase.key);

    EXPECT_EQ(lyrics().at(2), keyCase.lyricAfter);
    EXPECT_EQ(editingIndex(), keyCase.editingAfter);
    EXPECT_EQ(undoCount(), keyCase.steps);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<FinishMode>(),
        keyCase.key == Qt::Key_Tab ? FinishMode::MoveToNewNoteByTab : FinishMode::Normal);
    if (keyCase.key == Qt::Key_Escape) {
        EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("哩"));
    }
    if (keyCase.editingAfter >= 0) {
        EXPECT_EQ(item(keyCase.editingAfter)->activeLRCEditItem(),
            item(keyCase.editingAfter)->graphemeEdit());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorKeyTest,
    ::testing::Values(KeyCase {"returnCommits", Qt::Key_Return, QStringLiteral("一"), -1, 1},
        KeyCase {"enterCommits", Qt::Key_Enter, QStringLiteral("一"), -1, 1},
        KeyCase {"escapeRestores", Qt::Key_Escape, QStringLiteral("哩"), -1, 0},
        KeyCase {"tabCommitsAndMovesOn", Qt::Key_Tab, QStringLiteral("一"), 3, 1}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(InPlaceEditorTest, tabsAlongTheNotesEndAtTheLast)
{
    openLyricEditor(4);
    type(Qt::Key_Tab);
    ASSERT_EQ(editingIndex(), 5);
    // The next Tab goes to another widget, so the first one's pause does not hold it.
    type(Qt::Key_Tab);
    ASSERT_EQ(editingIndex(), 6);
    type(Qt::Key_Tab);
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(InPlaceEditorTest, secondTabWithin300msIsSwallowed)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QSignalSpy finished(editor, &NoteLRCEditGraphemeWidget::editFinished);
    QTest::keyClick(editor->textEdit(), Qt::Key_Tab);
    QTest::keyClick(editor->textEdit(), Qt::Key_Tab);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(editingIndex(), 3);

    ASSERT_TRUE(qovtest::waitUntil([&] { return !editor->isTabPending(); }));
    openLyricEditor(2);
    QTest::keyClick(editor->textEdit(), Qt::Key_Tab);
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(InPlaceEditorTest, shiftTabIsLeftToOthers)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QSignalSpy finished(editor, &NoteLRCEditGraphemeWidget::editFinished);
    QTest::keyClick(editor->textEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(InPlaceEditorTest, focusLossCommitsLater)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    commitText(QStringLiteral("一"));

    item(2)->graphemeEdit()->proxy()->clearFocus();

    EXPECT_EQ(lyrics().at(2), QStringLiteral("哩"));
    EXPECT_EQ(editingIndex(), 2);
    EXPECT_TRUE(qovtest::waitUntil([&] { return lyrics().at(2) == QStringLiteral("一"); }));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(undoCount(), 1);
    Q_UNUSED(editor);
}

TEST_F(InPlaceEditorTest, focusLossAfterTheEditEndedCommitsNothing)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QSignalSpy finished(editor, &NoteLRCEditGraphemeWidget::editFinished);
    commitText(QStringLiteral("一"));
    item(2)->graphemeEdit()->proxy()->clearFocus();
    item(2)->graphemeEdit()->cancelEdit();
    // Typed into the closed editor: a late commit would carry it to the note.
    editor->textEdit()->setPlainText(QStringLiteral("二"));

    QTest::qWait(250);

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(lyrics().at(2), QStringLiteral("哩"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(InPlaceEditorTest, theWidgetIsMadeOnceAndReused)
{
    NoteLRCEditGraphemeProxyItem *lyricItem = item(2)->graphemeEdit();
    EXPECT_EQ(lyricItem->editWidget(), nullptr);
    EXPECT_EQ(lyricItem->proxy(), nullptr);
    EXPECT_EQ(lyricItem->zValue(), 2147483647.0);

    openLyricEditor(2);
    NoteLRCEditBaseWidget *first = lyricItem->editWidget();
    QGraphicsProxyWidget *proxy = lyricItem->proxy();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(proxy->widget(), first);
    EXPECT_EQ(proxy->parentItem(), lyricItem);
    type(Qt::Key_Escape);
    openLyricEditor(2);
    EXPECT_EQ(lyricItem->editWidget(), first);
    EXPECT_EQ(lyricItem->proxy(), proxy);
    EXPECT_TRUE(lyricItem->isVisible());
    EXPECT_TRUE(first->isVisible());
}

TEST_F(InPlaceEditorTest, itemStateFollowsTheSceneAndTheNote)
{
    NoteLRCEditGraphemeProxyItem *lyricItem = item(2)->graphemeEdit();
    NoteLRCEditSyllableProxyItem *phonemeItem = item(2)->syllableEdit();
    QSignalSpy activeChanged(lyricItem, &NoteLRCEditBaseProxyItem::isEditingActiveChanged);
    EXPECT_FALSE(lyricItem->canSingleClickEnterEdit());

    openLyricEditor(2);
    EXPECT_GE(activeChanged.count(), 1);
    EXPECT_TRUE(lyricItem->isEditingActive());
    EXPECT_FALSE(lyricItem->canSingleClickEnterEdit());
    EXPECT_TRUE(phonemeItem->canSingleClickEnterEdit());
    EXPECT_TRUE(item(5)->graphemeEdit()->canSingleClickEnterEdit());
    EXPECT_TRUE(item(5)->graphemeEdit()->hasNoteEditing());
    EXPECT_FALSE(item(5)->graphemeEdit()->isNoteEditing());
}

// The lyric editor sits centred on the block, also after a vertical zoom.
TEST_F(InPlaceEditorTest, lyricEditorIsCentredOnTheBlock)
{
    for (const double scale : {1.0, 2.0}) {
        m_view->setScaleY(scale);
        openLyricEditor(2);
        const QRectF block = item(2)->noteRect();
        EXPECT_DOUBLE_EQ(item(2)->graphemeEdit()->pos().y(), block.center().y() - 9) << scale;
        type(Qt::Key_Escape);
    }
}

// A zoom while the editor is open keeps it on the block.
TEST_F(InPlaceEditorTest, openLyricEditorFollowsAZoom)
{
    m_view->setScaleY(1.0);
    openLyricEditor(2);
    m_view->setScaleY(2.0);
    EXPECT_DOUBLE_EQ(
        item(2)->graphemeEdit()->pos().y(), item(2)->noteRect().center().y() - 9);
    type(Qt::Key_Escape);
}

// Width of the lyric editor: the text's advance plus 16, at least 60, plus the button.
TEST_F(InPlaceEditorTest, lyricEditorWidensWithItsText)
{
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(2);
    QTextEdit *field = editor->textEdit();
    const QFontMetrics metrics(field->font());
    EXPECT_EQ(field->font().pixelSize(), 11);
    for (const QString &text :
        {QStringLiteral("一"), QStringLiteral("一二三四五六七八九十"), QStringLiteral("Amazing grace")}) {
        field->setPlainText(text);
        const int expected = qMax(metrics.horizontalAdvance(text) + 16, 60) + 19;
        EXPECT_EQ(editor->width(), expected) << text.toStdString();
    }
    EXPECT_EQ(editor->lyricBoxButton()->minimumWidth(), 19);
}

// The button leaves the in-place edit for the lyric box on this one note.
struct BoxCase
{
    const char *name;
    int note;
    bool accept;
    int singable;
    QString lyricAfter;
};

void PrintTo(const BoxCase &boxCase, std::ostream *os)
{
    *os << boxCase.name;
}

class EditorLyricBoxTest : public InPlaceEditorTest, public ::testing::WithParamInterface<BoxCase>
{
};

TEST_P(EditorLyricBoxTest, buttonOpensTheBoxForTheNote)
{
    const BoxCase &boxCase = GetParam();
    const QString before = lyrics().at(boxCase.note);
    NoteLRCEditGraphemeWidget *editor = openLyricEditor(boxCase.note);
    commitText(QStringLiteral("一"));

    QTest::mouseClick(editor->lyricBoxButton(), Qt::LeftButton);

    EXPECT_EQ(editingIndex(), -1);
    ASSERT_EQ(manager()->openLyricEditCount(), 1);
    const LRCEditDialogBootstrapInfo info = manager()->lastBootstrapInfo();
    // The in-place edit was cancelled first: the box starts from the note's lyric.
    EXPECT_EQ(info.lyric, before);
    EXPECT_EQ(info.noteCount, 1);
    EXPECT_EQ(info.nonTenutoNoteCount, boxCase.singable);
    EXPECT_EQ(undoCount(), 0);

    ASSERT_TRUE(manager()->answerLyricEdit(boxCase.accept, QStringLiteral("二")));
    EXPECT_EQ(lyrics().at(boxCase.note), boxCase.lyricAfter);
    EXPECT_EQ(undoCount(), boxCase.accept ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorLyricBoxTest,
    ::testing::Values(BoxCase {"accepted", 2, true, 1, QStringLiteral("二")},
        BoxCase {"cancelled", 2, false, 1, QStringLiteral("哩")},
        BoxCase {"tenutoNote", 1, true, 0, QStringLiteral("二")}),
    [](const ::testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

// Debug lines name modes and lengths; lyrics and phonemes stay out of the log.
TEST_F(InPlaceEditorTest, logLinesCarryNoText)
{
    m_log.clear();
    openLyricEditor(2);
    commitText(QStringLiteral("你好"));
    type(Qt::Key_Return);
    NoteLRCEditSyllableWidget *phonemes = openPhonemeEditor(5);
    phonemes->textEdit()->setPlainText(QStringLiteral("sh ang"));
    type(Qt::Key_Tab);
    ASSERT_EQ(pattern()->getNoteAt(5)->syllable().toString(), QStringLiteral("sh ang"));

    EXPECT_TRUE(m_log.contains(QStringLiteral("lyric edit finished, mode: 0 length: 2")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("syllable edit finished, mode: -1 length: 6")));
    for (const QString &line : m_log.messages()) {
        for (const char *text : {"你", "好", "sh ang"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(text))) << line.toStdString();
    }
}

} // namespace
