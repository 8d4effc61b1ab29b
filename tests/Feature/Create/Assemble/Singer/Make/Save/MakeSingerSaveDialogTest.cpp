/*
 * Works the save dialog the way a user does, through child widgets found by object name and
 * through mouse and key events, and reads the outcome back from the dialog's getters. SetUp gives
 * each test a new dialog, and tables whose rows must not affect one another build a new one per
 * row. Covered are the tags and their counter, the language row, the avatar, the prefilled values,
 * the keys that must not close the dialog and the fixed window size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialogTag.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveNativeLangBtn.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace singerlib_test {
namespace {

using LanguageNS::Language;

class MakeSingerSaveDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The avatar images are kept statically by MixSinger, so they are loaded only if nothing
        // in this process has done it yet.
        if (MixSinger::allHeadId().isEmpty())
            MixSinger::loadHead();
    }

    void SetUp() override { m_dialog = std::make_unique<MakeSingerSaveDialog>(); }

    // Gives null if no child has both this type and this name, so the names used below must match
    // the object names in the dialog.
    template <typename T>
    T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *tagEdit() const { return child<QLineEdit>("singerTagLineEdit"); }
    QLineEdit *nameEdit() const { return child<QLineEdit>("singerNameLineEdit"); }
    QString tagCounter() const { return child<QLabel>("singerTagLabel")->text(); }

    void typeTag(const QString &text)
    {
        // QTest types ASCII only.
        tagEdit()->setText(text);
        QTest::keyClick(tagEdit(), Qt::Key_Return);
    }

    // Leaves out chips that are hidden but not yet destroyed. isVisibleTo works relative to the
    // dialog, so this also holds while the dialog itself is not shown.
    QList<MakeSingerSaveDialogTag *> chips() const
    {
        QList<MakeSingerSaveDialogTag *> result;
        for (MakeSingerSaveDialogTag *chip : m_dialog->findChildren<MakeSingerSaveDialogTag *>()) {
            if (chip->isVisibleTo(m_dialog.get()))
                result.append(chip);
        }
        return result;
    }

    // Button texts in the row's order, left to right.
    QStringList rowTexts() const
    {
        QStringList texts;
        QLayout *row = child<QWidget>("nativeLansBtnFrame")->layout();
        // Goes through the layout because it has the order on screen. Items without a button, such
        // as spacers, come out of the cast as null and are skipped.
        for (int i = 0; i < row->count(); ++i) {
            if (auto *btn = qobject_cast<MakeSingerSaveNativeLangBtn *>(row->itemAt(i)->widget()))
                texts.append(btn->text());
        }
        return texts;
    }

    // Sends only the release, which is what the language buttons react to. The last argument says
    // that no button is held any more.
    void click(QWidget *widget)
    {
        qovtest::sendMouse(
            widget, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
    }

    FramelessWidgetsHelper *frameless() const
    {
        return FramelessWidgetsHelper::get(m_dialog.get());
    }

    std::unique_ptr<MakeSingerSaveDialog> m_dialog;
};

TEST_F(MakeSingerSaveDialogTest, TypedTagsStopAtThreeAndDuplicatesOnlyClearTheField)
{
    // Translated in the dialog's own context, so the comparison also holds when a translation is
    // loaded.
    const QString title = QCoreApplication::translate("MakeSingerSaveDialog", "标签");
    EXPECT_EQ(tagCounter(), title + "：");
    // The rows run one after another on the same dialog, so each one builds on the tags before it.
    // Tags are told apart by case, so "Pop" and "pop" both count. At three tags a fourth is
    // refused and its text stays in the field.
    const struct
    {
        QString typed;
        QStringList tags;
        QString counter;
        QString fieldAfter;
    } steps[] = {
        {"抒情", {"抒情"}, "1/3", ""},
        {"抒情", {"抒情"}, "1/3", ""},
        {"Pop", {"抒情", "Pop"}, "2/3", ""},
        {"pop", {"抒情", "Pop", "pop"}, "3/3", ""},
        {"Rock", {"抒情", "Pop", "pop"}, "3/3", "Rock"},
        {"", {"抒情", "Pop", "pop"}, "3/3", ""},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed.toStdString());
        typeTag(s.typed);
        EXPECT_EQ(m_dialog->getSingerTags(), s.tags);
        EXPECT_EQ(tagCounter(), QStringLiteral("%1 %2：").arg(title, s.counter));
        EXPECT_EQ(tagEdit()->text(), s.fieldAfter);
    }
}

TEST_F(MakeSingerSaveDialogTest, DeletingChipsKeepsTheOrderAndTheLastOneRestoresTheTitle)
{
    m_dialog->setSingerTags({"A", "B", "C"});
    const QString title = QCoreApplication::translate("MakeSingerSaveDialog", "标签");
    ASSERT_EQ(chips().size(), 3);

    // Each click comes from the chip's own delete button.
    chips().at(1)->findChild<QPushButton *>("delBtn")->click();
    EXPECT_EQ(m_dialog->getSingerTags(), QStringList({"A", "C"}));
    EXPECT_EQ(tagCounter(), title + " 2/3：");
    // Lets events left over from the first deletion run before the next chips are clicked.
    QApplication::processEvents();

    chips().at(0)->findChild<QPushButton *>("delBtn")->click();
    // The chip clicked just before is already out of chips() without any event having run, so
    // index 0 is now C.
    chips().at(0)->findChild<QPushButton *>("delBtn")->click();
    EXPECT_TRUE(m_dialog->getSingerTags().isEmpty());
    EXPECT_EQ(tagCounter(), title + "：");
    // The chip objects go away later than the tags do, hence the wait.
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return m_dialog->findChildren<MakeSingerSaveDialogTag *>().isEmpty(); }));

    // A deleted tag may be typed again.
    typeTag("B");
    EXPECT_EQ(m_dialog->getSingerTags(), QStringList({"B"}));
}

TEST_F(MakeSingerSaveDialogTest, PrefilledTagsTakeTheFirstThreeUnfiltered)
{
    const QString title = QCoreApplication::translate("MakeSingerSaveDialog", "标签");
    // Prefilled tags are cut to the first three but not checked for duplicates, so {"a", "a"}
    // shows twice and counts 2/3, which typing would not allow.
    const struct
    {
        QStringList given;
        QStringList shown;
        QString counter;
    } cases[] = {
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c"}, title + " 3/3："},
        {{"a", "a"}, {"a", "a"}, title + " 2/3："},
        {{}, {}, title + "："},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.join(',').toStdString());
        m_dialog = std::make_unique<MakeSingerSaveDialog>();
        m_dialog->setSingerTags(c.given);
        EXPECT_EQ(m_dialog->getSingerTags(), c.shown);
        EXPECT_EQ(tagCounter(), c.counter);
    }
}

TEST_F(MakeSingerSaveDialogTest, TheLanguageRowPutsTheFirstLanguageRightmost)
{
    // The first language goes to the right end and the others keep their order before it: CHN,
    // JPN, ENG reads JA EN ZH. An empty list offers all three. A selected language that is not
    // offered leaves nothing checked, reported as INVALID.
    const struct
    {
        const char *name;
        QList<Language> given;
        Language selected;
        QStringList codes;
        Language checked;
    } cases[] = {
        {"listed", {Language::CHN, Language::JPN, Language::ENG}, Language::ENG, {"JA", "EN", "ZH"},
            Language::ENG},
        {"all", {}, Language::JPN, {"EN", "JA", "ZH"}, Language::JPN},
        {"selected not offered", {Language::CHN, Language::ENG}, Language::JPN, {"EN", "ZH"},
            Language::INVALID},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog = std::make_unique<MakeSingerSaveDialog>();
        m_dialog->initNativeLangBtns(c.given, c.selected);
        QStringList codes;
        // A button's text is the code, a space and the full name, so the part before the first
        // space is the code.
        for (const QString &text : rowTexts())
            codes.append(text.section(' ', 0, 0));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(m_dialog->getSelectedLanguage(), c.checked);
    }
    EXPECT_EQ(rowTexts().last(), "ZH " + getLanguageFullName(Language::CHN));
}

TEST_F(MakeSingerSaveDialogTest, LanguageButtonsBehaveAsRadioButtons)
{
    m_dialog->initNativeLangBtns({}, Language::CHN);
    MakeSingerSaveNativeLangBtn *chinese = nullptr;
    MakeSingerSaveNativeLangBtn *english = nullptr;
    for (MakeSingerSaveNativeLangBtn *btn : m_dialog->languageButtons()) {
        if (btn->getLanguage() == Language::CHN)
            chinese = btn;
        if (btn->getLanguage() == Language::ENG)
            english = btn;
    }
    ASSERT_TRUE(chinese && english);
    // The checked look is read from the "st" property, which is "checked" or empty.
    EXPECT_EQ(chinese->findChild<QWidget *>("mssnlbMainWidget")->property("st"), "checked");

    // Clicking the checked button must not uncheck it, or no language would be selected.
    click(chinese);
    EXPECT_TRUE(chinese->isBtnChecked());
    EXPECT_EQ(m_dialog->getSelectedLanguage(), Language::CHN);

    click(english);
    EXPECT_TRUE(english->isBtnChecked());
    EXPECT_FALSE(chinese->isBtnChecked());
    EXPECT_EQ(m_dialog->getSelectedLanguage(), Language::ENG);
    EXPECT_EQ(chinese->findChild<QLabel *>("textLabel")->property("st"), "");
    EXPECT_EQ(english->findChild<QLabel *>("indicatorLabel")->property("st"), "checked");

    // Only a left release inside counts.
    qovtest::sendMouse(
        chinese, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(m_dialog->getSelectedLanguage(), Language::ENG);
}

TEST_F(MakeSingerSaveDialogTest, TheAvatarStartsAtZeroForNoneAndFollowsThePick)
{
    auto *avatar = child<MSThumbnailWidget>("avatarWidget");
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isRectangle());
    // -1 stands for no avatar and must turn into the first image, number 0.
    m_dialog->loadAvatar(-1);
    EXPECT_EQ(m_dialog->getAvatarId(), 0);
    const QImage expected = MixSinger::getHead(0, QSize(88, 88) * avatar->devicePixelRatioF());
    // Both images are brought to one format, so that the comparison is about the pixels.
    EXPECT_EQ(avatar->avatarImage().convertToFormat(QImage::Format_ARGB32),
        expected.convertToFormat(QImage::Format_ARGB32));

    emit avatar->avatarSelected(12);
    EXPECT_EQ(m_dialog->getAvatarId(), 12);
}

TEST_F(MakeSingerSaveDialogTest, PrefillGivesBackWhatItWasGiven)
{
    // The values are the avatar, the name, the tags, the languages to offer and the one to select.
    m_dialog->prefill({7, "Two Seeds", {"抒情", "Pop"}, {Language::JPN}, Language::JPN});
    EXPECT_EQ(m_dialog->getAvatarId(), 7);
    EXPECT_EQ(m_dialog->getSingerName(), "Two Seeds");
    EXPECT_EQ(m_dialog->getSingerTags(), QStringList({"抒情", "Pop"}));
    EXPECT_EQ(m_dialog->getSelectedLanguage(), Language::JPN);
    EXPECT_EQ(nameEdit()->maxLength(), 30);
    EXPECT_EQ(tagEdit()->maxLength(), 20);
}

TEST_F(MakeSingerSaveDialogTest, NoKeyEndsTheDialogOnlyItsButtons)
{
    m_dialog->prefill({});
    m_dialog->show();
    // Focus and key handling need an active window, so the test stops here if the dialog does not
    // become active.
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    QSignalSpy rejected(m_dialog.get(), &QDialog::rejected);

    nameEdit()->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return nameEdit()->hasFocus(); }));
    // In a plain QDialog Escape rejects, and Return or Enter can press a default button. Here none
    // of the three may end the dialog.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(nameEdit(), key);
    tagEdit()->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return tagEdit()->hasFocus(); }));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(tagEdit(), key);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(m_dialog->isVisible());

    child<QPushButton>("saveButton")->click();
    EXPECT_EQ(accepted.count(), 1);
    // Accepting has hidden the dialog, so it is shown again before the cancel button is tried.
    m_dialog->show();
    child<QPushButton>("cancelButton")->click();
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(MakeSingerSaveDialogTest, ATagChangeFreesTheWindowSizeAndFixesItAgainAfterAdjusting)
{
    m_dialog->prefill({});
    m_dialog->show();
    // The size is fixed only some time after showing, so this state is waited for before the tag
    // is typed.
    ASSERT_TRUE(qovtest::waitUntil([&] { return frameless()->isWindowFixedSize(); }));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());

    typeTag("Pop");
    // Checked right after typing, before any event runs: the size is free for the moment, with the
    // width held between 388 and 390, until the dialog has adjusted and is fixed again.
    EXPECT_FALSE(frameless()->isWindowFixedSize());
    EXPECT_EQ(m_dialog->minimumWidth(), 388);
    EXPECT_EQ(m_dialog->maximumWidth(), 390);
    ASSERT_TRUE(qovtest::waitUntil([&] { return frameless()->isWindowFixedSize(); }));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->size());
    EXPECT_EQ(m_dialog->maximumSize(), m_dialog->size());
    EXPECT_GE(m_dialog->width(), 388);
    EXPECT_LE(m_dialog->width(), 390);
}

TEST_F(MakeSingerSaveDialogTest, AChipIsAsWideAsItsTextAndReportsItsDeleteButton)
{
    MakeSingerSaveDialogTag chip;
    chip.setTagText(QStringLiteral("抒情"));
    EXPECT_EQ(chip.getTagText(), "抒情");
    EXPECT_EQ(chip.height(), 22);
    const QLabel *label = chip.findChild<QLabel *>("tagLabel");
    // 34 px come on top of the measured text, so a text of 22 px gives a chip of 56 px. The
    // label's own font is used, because another one would measure differently.
    EXPECT_EQ(chip.width(),
        QFontMetrics(label->font()).boundingRect(QRect(), Qt::TextSingleLine, "抒情").width() + 34);
    EXPECT_EQ(label->font().pixelSize(), 11);
    QSignalSpy deleted(&chip, &MakeSingerSaveDialogTag::delClicked);
    chip.findChild<QPushButton *>("delBtn")->click();
    EXPECT_EQ(deleted.count(), 1);
}

} // namespace
} // namespace singerlib_test
