#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "Base/UIKit/Scroll/VerticalScrollBar.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/MixSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"
#include "Feature/Create/Assemble/Singer/Library/SingerLibPaneFixture.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "support/AlertClicker.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"

namespace {

// "<count>" or "<count> NEW <n>" as the title shows them.
QString titleText(const SingerTitleButton *title)
{
    const auto *count = title->findChild<QLabel *>(QStringLiteral("count"));
    const auto *fresh = title->findChild<QLabel *>(QStringLiteral("newCount"));
    QString text = count ? count->text() : QStringLiteral("?");
    if (fresh && !fresh->isHidden())
        text += QLatin1Char(' ') + fresh->text().trimmed();
    return text;
}

class SingerLibListWidgetTest : public SingerLibPaneFixture
{
protected:
    void SetUp() override
    {
        SingerLibPaneFixture::SetUp();
        if (HasFatalFailure())
            return;
        seed({{{"Aria", {"Pop", "Rock"}, true}, {"Bass", {"Pop"}, false},
                  {"Cello", {"Pop", "Rock"}, false}},
            {{"Mine One", {"Soft"}}, {"Mine Two", {}}}, {{"Team One", {"Pop"}}},
            {"Mix X", "Mix Y"}});
        m_list = new SingerLibListWidget(container());
        container()->layout()->addWidget(m_list);
        container()->show();
        m_area = m_list->listArea();
    }

    MixSingerItem *mixItem(const QString &name) const
    {
        for (BaseSingerItem *item : m_area->voiceMixSingerContent()->singerItemList()) {
            if (item->singer()->name() == name)
                return qobject_cast<MixSingerItem *>(item);
        }
        return nullptr;
    }

    // Settles the deferred deletes of a rebuild.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    SingerLibListWidget *m_list = nullptr;
    SingerListArea *m_area = nullptr;
};

TEST_F(SingerLibListWidgetTest, WithoutFilterEverySectionListsItsRegistryInOrder)
{
    EXPECT_EQ(shownNames(m_area->voiceMixSingerContent()), QStringList({"Mix X", "Mix Y"}));
    EXPECT_EQ(shownNames(m_area->customMySingerContent()), QStringList({"Mine One", "Mine Two"}));
    EXPECT_EQ(shownNames(m_area->customCollaborateSingerContent()), QStringList({"Team One"}));
    EXPECT_EQ(shownNames(m_area->officialSingerContent()), QStringList({"Aria", "Bass", "Cello"}));
    EXPECT_EQ(titleText(m_area->voiceMixTitleButton()), "2");
    EXPECT_EQ(titleText(m_area->customTitleButton()), "3");
    EXPECT_EQ(titleText(m_area->customMyTitleButton()), "2");
    EXPECT_EQ(titleText(m_area->customCollaborateTitleButton()), "1");
    EXPECT_EQ(titleText(m_area->officialTitleButton()), "3 NEW 1");
    EXPECT_TRUE(m_area->emptySingerFrame()->isVisibleTo(m_list));
}

TEST_F(SingerLibListWidgetTest, KeywordFiltersEverySectionAndOnlyTheEmptyFilterShowsNewAndBlank)
{
    const struct
    {
        const char *keyword;
        QStringList mixes, mine, team, official;
        const char *customTitle;
        const char *officialTitle;
        bool blankShown;
        bool mySectionShown;
        bool mixSectionShown;
    } cases[] = {
        // Two words: Aria and Cello match both, so they rank above Bass.
        {"Pop Rock", {}, {}, {"Team One"}, {"Aria", "Cello", "Bass"}, "1", "3", false, false,
            false},
        {"#Soft", {}, {"Mine One"}, {}, {}, "1", "0", false, true, false},
        {"y", {"Mix Y"}, {}, {}, {}, "0", "0", false, false, true},
        {"", {"Mix X", "Mix Y"}, {"Mine One", "Mine Two"}, {"Team One"}, {"Aria", "Bass", "Cello"},
            "3", "3 NEW 1", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        m_list->searchFilter()->setKeywordFilter(QString::fromUtf8(c.keyword));
        EXPECT_EQ(shownNames(m_area->voiceMixSingerContent()), c.mixes);
        EXPECT_EQ(shownNames(m_area->customMySingerContent()), c.mine);
        EXPECT_EQ(shownNames(m_area->customCollaborateSingerContent()), c.team);
        EXPECT_EQ(shownNames(m_area->officialSingerContent()), c.official);
        EXPECT_EQ(titleText(m_area->customTitleButton()), c.customTitle);
        EXPECT_EQ(titleText(m_area->officialTitleButton()), c.officialTitle);
        EXPECT_EQ(m_area->emptySingerFrame()->isVisibleTo(m_list), c.blankShown);
        EXPECT_EQ(m_area->customMySection()->isVisibleTo(m_list), c.mySectionShown);
        EXPECT_EQ(m_area->voiceMixSection()->isVisibleTo(m_list), c.mixSectionShown);
    }
}

TEST_F(SingerLibListWidgetTest, EditedMixKeepsItsIdAndIsWrittenAtOnce)
{
    const QString path = MixSingerLibrary::localFilePath();
    ASSERT_FALSE(QFile::exists(path));
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        MixSingerItem *item = mixItem(accept ? "Mix Y" : "Mix X");
        ASSERT_TRUE(item);
        QString shownName;
        QTimer::singleShot(0, [&] {
            qovtest::waitUntil([] {
                return qobject_cast<MakeSingerSaveDialog *>(QApplication::activeModalWidget());
            });
            auto *dialog = qobject_cast<MakeSingerSaveDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownName = dialog->getSingerName();
            dialog->setSingerName(QStringLiteral("Renamed"));
            accept ? dialog->accept() : dialog->reject();
        });
        ModalWatchdog watchdog;
        emit item->editSingerTriggered();
        EXPECT_FALSE(watchdog.fired());
        settle();
        EXPECT_EQ(shownName, accept ? "Mix Y" : "Mix X");
        EXPECT_EQ(QFile::exists(path), accept);
    }
    MixSingerLibrary *library = MixSingerLibrary::library();
    EXPECT_EQ(library->singerCount(), 2);
    EXPECT_EQ(library->getSinger(1)->name(), "Mix X");
    EXPECT_EQ(library->getSinger(2)->name(), "Renamed");
    EXPECT_EQ(library->getSinger(2)->info().head, 3);
    EXPECT_EQ(shownNames(m_area->voiceMixSingerContent()), QStringList({"Mix X", "Renamed"}));
    bool read = false;
    const MixSingerLibrary onDisk = MixSingerLibrary::fromFile(path, read);
    ASSERT_TRUE(read);
    EXPECT_EQ(onDisk.getAllSingerId(), QList<qint64>({1, 2}));
    EXPECT_EQ(onDisk.getSinger(2)->name(), "Renamed");
}

TEST_F(SingerLibListWidgetTest, DeleteAsksAndOnlyConfirmDeletesFromListAndFile)
{
    const QString path = MixSingerLibrary::localFilePath();
    const struct
    {
        int button;
        const char *mix;
        QStringList left;
        bool written;
    } cases[] = {
        {0, "Mix X", {"Mix X", "Mix Y"}, false}, // "取消"
        {1, "Mix X", {"Mix Y"}, true}, // "确认"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        AlertClicker clicker(QString(), c.button);
        emit mixItem(c.mix)->deleteSingerTriggered();
        ASSERT_TRUE(clicker.waitClicked());
        settle();
        EXPECT_EQ(clicker.title(), QStringLiteral("声线混合删除后不可恢复，确定要删除吗？"));
        EXPECT_EQ(clicker.buttonTexts(), QStringList({"取消", "确认"}));
        EXPECT_EQ(shownNames(m_area->voiceMixSingerContent()), c.left);
        EXPECT_EQ(MixSingerLibrary::library()->singerCount(), c.left.size());
        EXPECT_EQ(QFile::exists(path), c.written);
    }
    bool read = false;
    EXPECT_EQ(MixSingerLibrary::fromFile(path, read).getAllSingerId(), QList<qint64>({2}));
    EXPECT_TRUE(read);
}

TEST_F(SingerLibListWidgetTest, FloatingBarMirrorsTheListAndFloatsOverTheFramesRightEdge)
{
    container()->resize(214, 320);
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_area->verticalScrollBar()->maximum() > 0; }));
    QScrollBar *areaBar = m_area->verticalScrollBar();
    VerticalScrollBar *floating = m_list->floatingScrollBar();
    EXPECT_EQ(floating->maximum(), areaBar->maximum());
    areaBar->setValue(40);
    EXPECT_EQ(floating->value(), 40);
    floating->setValue(areaBar->maximum());
    EXPECT_EQ(areaBar->value(), areaBar->maximum());

    const QWidget *frame = m_list->findChild<QWidget *>(QStringLiteral("frame"));
    ASSERT_TRUE(frame);
    const QRect inList(frame->mapTo(m_list, QPoint(0, 0)), frame->size());
    EXPECT_EQ(floating->geometry(),
        QRect(inList.right() - 11, inList.top() + 3, 12, inList.height() - 6));
}

} // namespace
