#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"
#include "Component/AppInfo/AppInfo.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListSearchBar.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/RIRSingerLibModel.h"
#include "Feature/Create/Assemble/Singer/Library/SingerLibPaneFixture.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

const QString kMixCreated = QStringLiteral("TrackConfigSingerMixCreatedNotification");

class RIRSingerLibModelTest : public SingerLibPaneFixture
{
protected:
    void TearDown() override
    {
        m_model.reset();
        UrlOpener::setUrlHandler({});
        SingerLibPaneFixture::TearDown();
    }

    // The model on a fresh container, before or after the fetch.
    RIRSingerLibModel *makeModel()
    {
        m_model = std::make_unique<RIRSingerLibModel>(container());
        container()->show();
        return m_model.get();
    }
    SingerListArea *area() const { return m_model->listWidget()->listArea(); }
    SingerLibListFilterArea *filterArea() const { return m_model->listWidget()->filterArea(); }

    static QList<QPointer<BaseSingerItem>> everyItem(const SingerListArea *area)
    {
        QList<QPointer<BaseSingerItem>> out;
        for (const SingerItemListContent *content :
            {area->voiceMixSingerContent(), area->customMySingerContent(),
                area->customCollaborateSingerContent(), area->officialSingerContent()}) {
            for (BaseSingerItem *item : content->singerItemList())
                out.append(item);
        }
        return out;
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<RIRSingerLibModel> m_model;
};

TEST_F(RIRSingerLibModelTest, NullContainerLeavesAnInertModel)
{
    LogCapture log;
    RIRSingerLibModel model(nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("create filed.")));
    EXPECT_FALSE(model.listWidget());
    EXPECT_FALSE(model.pageFetcher());
    EXPECT_FALSE(model.create(nullptr));
    NotificationCenter::instance()->post(MixSingerLibraryChangedNotification, 0);
    EXPECT_TRUE(model.reloadModule());
    EXPECT_FALSE(model.listWidget());

    // create builds one list however often it is asked.
    QWidget holder;
    new QVBoxLayout(&holder);
    EXPECT_TRUE(model.create(&holder));
    EXPECT_TRUE(model.create(&holder));
    EXPECT_EQ(holder.findChildren<SingerLibListWidget *>().size(), 1);
}

TEST_F(RIRSingerLibModelTest, FetchedSingersFillTheSectionsAndEveryNotificationRebuilds)
{
    makeModel();
    ASSERT_EQ(runQueue().code, 0);
    settle();
    EXPECT_EQ(shownNames(area()->officialSingerContent()),
        QStringList({"Aurora Vale", "Basil Thorne", "Cedar Moss"}));
    EXPECT_EQ(
        shownNames(area()->customMySingerContent()), QStringList({"Lark of Mine", "Finch Draft"}));
    EXPECT_EQ(
        shownNames(area()->customCollaborateSingerContent()), QStringList({"Heron Ensemble"}));

    const struct
    {
        QString name;
        bool stylesReloaded; // the style selection is dropped first
    } cases[] = {
        {SingerOfficialLibChangedNotification, true},
        {MixSingerLibraryChangedNotification, true},
        {kMixCreated, false},
    };
    SingerLibListBaseLabelShelfDataModel *styles = filterArea()->styleLabelShelf()->model();
    SingerLibListBaseLabelShelfDataModel *languages
        = filterArea()->nativeLanguageLabelShelf()->model();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        styles->setLabelSelected(QStringLiteral("抒情"), true);
        languages->setLabelSelected(QStringLiteral("汉语"), true);
        const QList<QPointer<BaseSingerItem>> before = everyItem(area());
        NotificationCenter::instance()->post(c.name, 0);
        settle();
        for (const QPointer<BaseSingerItem> &old : before)
            EXPECT_TRUE(old.isNull());
        EXPECT_EQ(everyItem(area()).size(), before.size());
        EXPECT_EQ(styles->selectedLabels().isEmpty(), c.stylesReloaded);
        EXPECT_EQ(languages->selectedLabels(), QStringList({"汉语"}));
        // The rebuilt sections are filtered by what is still selected.
        EXPECT_EQ(shownNames(area()->officialSingerContent()),
            c.stylesReloaded ? QStringList({"Aurora Vale"}) : QStringList());
        styles->clearSelection();
        languages->clearSelection();
    }
}

TEST_F(RIRSingerLibModelTest, ThumbnailNotificationRepaintsOnlyItsSinger)
{
    makeModel();
    container()->resize(214, 1400);
    SingerNotificationRecorder recorder;
    ASSERT_EQ(runQueue().code, 0);
    ASSERT_TRUE(waitForPictures(recorder, kPictureCount));
    settle();
    const QList<BaseSingerItem *> official = items(area()->officialSingerContent());
    ASSERT_EQ(official.size(), 3);
    QList<QImage> before;
    for (BaseSingerItem *item : official)
        before.append(item->grab().toImage());

    // Aurora Vale's picture arrives again, now a plain colour; the others stay as they are.
    QImage plain(64, 64, QImage::Format_ARGB32);
    plain.fill(QColor(10, 200, 30));
    auto aurora = std::dynamic_pointer_cast<OfficialSinger>(official.at(0)->singer());
    ASSERT_TRUE(aurora);
    aurora->setHead(plain);
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    PaintCounter counters[3];
    for (int i = 0; i < 3; ++i)
        official.at(i)->installEventFilter(&counters[i]);
    NotificationCenter::instance()->post(
        SingerThumbnailChangedNotification, QVariant::fromValue(aurora->index()));
    ASSERT_TRUE(qovtest::waitUntil([&] { return counters[0].paints > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(counters[1].paints, 0);
    EXPECT_EQ(counters[2].paints, 0);

    const QImage after = official.at(0)->grab().toImage();
    const double ratio = after.devicePixelRatio();
    const QPoint centre(int((official.at(0)->width() - 37) * ratio), int(37 * ratio));
    EXPECT_EQ(after.pixelColor(centre), QColor(10, 200, 30));
    EXPECT_NE(before.at(0).pixelColor(centre), QColor(10, 200, 30));
    EXPECT_EQ(official.at(1)->grab().toImage(), before.at(1));
}

TEST_F(RIRSingerLibModelTest, ManagePageOpensWithATicketThenTheChannelAndLogsNoToken)
{
    makeModel();
    ASSERT_EQ(runQueue().code, 0);
    settle();
    const QString savedChannel = AppInfo::instance()->channel();
    AppInfo::instance()->setChannel(QStringLiteral("standin-channel"));
    QList<QUrl> opened;
    UrlOpener::setUrlHandler([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const QString token = LoginPlugin::instance()->getToken();
    ASSERT_FALSE(token.isEmpty());

    LogCapture log;
    auto *lark = qobject_cast<CustomSingerItem *>(items(area()->customMySingerContent()).at(0));
    ASSERT_TRUE(lark);
    emit lark->manageSingerTriggered();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !opened.isEmpty(); }, 15000));
    AppInfo::instance()->setChannel(savedChannel);

    const QUrl url = opened.at(0);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/web/train_manage");
    const QList<QPair<QString, QString>> query = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(query.size(), 4) << url.toString().toStdString();
    EXPECT_EQ(query.at(0), qMakePair(QStringLiteral("mode"), QStringLiteral("train_manage")));
    EXPECT_EQ(query.at(1), qMakePair(QStringLiteral("singer_id"), QStringLiteral("5001")));
    EXPECT_EQ(query.at(2).first, QStringLiteral("pc_token"));
    EXPECT_NE(query.at(2).second, token) << "the login token stays out of the browser";
    EXPECT_EQ(query.at(3), qMakePair(QStringLiteral("cl"), QStringLiteral("standin-channel")));
    EXPECT_EQ(m_server.fetchStored(url.toString()), "train_manage of user 7\n");
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains(token.left(8))) << line.toStdString();
        EXPECT_FALSE(line.contains(query.at(2).second.left(8))) << line.toStdString();
    }
}

TEST_F(RIRSingerLibModelTest, FirstReloadKeepsTheFilterAndEveryLaterOneClearsIt)
{
    RIRSingerLibModel::resetFirstReloadForTest();
    seed({{{"Aria", {"Pop"}, false}}, {}, {}, {}});
    makeModel();
    SingerLibListSearchFilter *filter = m_model->listWidget()->searchFilter();
    BaseLineEdit *edit = filterArea()->searchBar()->searchEdit();
    const auto type = [&] {
        edit->setText(QStringLiteral("Ar"));
        filter->setKeywordFilter(QStringLiteral("Ar"));
        filterArea()->styleLabelShelf()->model()->setLabelSelected(QStringLiteral("Pop"), true);
        filterArea()->nativeLanguageLabelShelf()->model()->setLabelSelected(
            QStringLiteral("汉语"), true);
    };
    type();
    EXPECT_TRUE(m_model->reloadModule());
    EXPECT_EQ(filter->keywordFilter(), "Ar");
    EXPECT_EQ(filter->styleLabelFilter(), QStringList({"Pop"}));
    EXPECT_FALSE(filter->nativeLanguageFilter().isEmpty());
    for (int reload = 2; reload <= 3; ++reload) {
        SCOPED_TRACE(reload);
        EXPECT_TRUE(m_model->reloadModule());
        EXPECT_TRUE(filter->isEmpty());
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(shownNames(area()->officialSingerContent()), QStringList({"Aria"}));
        type();
    }
}

TEST_F(RIRSingerLibModelTest, AfterTheListIsGoneNotificationsAndReloadsDoNothing)
{
    RIRSingerLibModel::resetFirstReloadForTest();
    makeModel();
    delete m_model->listWidget();
    EXPECT_FALSE(m_model->listWidget());
    for (const QString &name :
        {kMixCreated, SingerOfficialLibChangedNotification, MixSingerLibraryChangedNotification})
        NotificationCenter::instance()->post(name, 0);
    NotificationCenter::instance()->post(
        SingerThumbnailChangedNotification, QVariant::fromValue(SingerIndex(QString(), 101)));
    EXPECT_TRUE(m_model->reloadModule());
    EXPECT_TRUE(m_model->reloadModule());
    EXPECT_FALSE(m_model->listWidget());
}

} // namespace
