#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>

#include "Component/Plugin/Singer/FetchOfficialSingerTask.h"
#include "Component/Plugin/Singer/SingerFetchFixture.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "support/LogCapture.h"

namespace singerlib_test {
namespace {

// The style shelf over the labels the stand-in's official list carries.
class SingerLibListStyleShelfFetchTest : public SingerFetchFixture
{
protected:
    void fetchWithLabels(const QByteArray &labels)
    {
        ASSERT_EQ(postControl(QStringLiteral("/__standin/singer/labels"),
                      QByteArrayLiteral("{\"labels\":") + labels + '}'),
            200);
        ASSERT_EQ(runStage<FetchOfficialSingerTask>(), QStringList({QString()}));
    }
    static QStringList buttonTexts(const SingerLibListBaseLabelShelf *shelf)
    {
        QStringList texts;
        for (QAbstractButton *button : shelf->buttonGroup()->buttons())
            texts.append(button->text());
        return texts;
    }
};

TEST_F(
    SingerLibListStyleShelfFetchTest, RepeatedServerLabelsGiveOneButtonAndAReloadClearsOnlyStyles)
{
    fetchWithLabels(R"(["抒情", "R&B", "抒情", "Pop"])");
    // The fetched list keeps the repeat, four entries for three distinct labels, so the merging
    // seen below happens after the fetch.
    ASSERT_EQ(OfficialSinger::allStyles().size(), 4);

    // Has to exist before the filter area, whose construction logs the warning.
    LogCapture log;
    SingerLibListFilterArea area;
    EXPECT_TRUE(log.contains("There are repeated labels in OfficialSinger::allStyles()!!"));
    SingerLibListBaseLabelShelf *styles = area.styleLabelShelf();
    // Qt reads a single & in a button text as a mnemonic mark, so R&B is stored as R&&B to be
    // shown with its ampersand.
    EXPECT_EQ(buttonTexts(styles), QStringList({QStringLiteral("#抒情"), "#R&&B", "#Pop"}));

    styles->model()->setLabelSelected(QStringLiteral("抒情"), true);
    area.nativeLanguageLabelShelf()->model()->setLabelSelected(QStringLiteral("汉语"), true);
    ASSERT_EQ(area.searchFilter()->styleLabelFilter(), QList<QString>({QStringLiteral("抒情")}));

    // What the pane's model does when the official list arrives again.
    fetchWithLabels(R"(["Folk", "抒情"])");
    // The label 抒情 is in the new list too, yet its selection is dropped: a reload starts with
    // nothing selected rather than carrying over labels that still exist.
    styles->model()->informAllLabelsHasChanged();
    EXPECT_EQ(buttonTexts(styles), QStringList({"#Folk", QStringLiteral("#抒情")}));
    EXPECT_TRUE(styles->model()->selectedLabels().isEmpty());
    EXPECT_TRUE(area.searchFilter()->styleLabelFilter().isEmpty());
    EXPECT_EQ(area.searchFilter()->nativeLanguageFilter(),
        QList<LanguageNS::Language>({LanguageNS::Language::CHN}));
}

} // namespace
} // namespace singerlib_test
