/*
 * Fills the singer registries and the voice-mix library with a small known set and reads back what
 * a list displays. A test seeds first, places its pane in the lazily built container and compares
 * the names read from the layout with the seeded ones. The container belongs to the fixture and is
 * destroyed before the base fixture is torn down.
 */
#include "SingerLibPaneFixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QVBoxLayout>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"

void SingerLibPaneFixture::TearDown()
{
    m_container.reset();
    // deleteLater calls queued by the widgets have no running event loop to handle them here, so
    // they are flushed while the base fixture's state still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SingerFetchFixture::TearDown();
}

void SingerLibPaneFixture::seed(const Seeded &seeded)
{
    QStringList styles;
    qint64 id = 101;
    for (const auto &[name, labels, isNew] : seeded.official) {
        OfficialSinger::registerSinger({{"code", id++}, {"name", name}, {"language", "CHN"},
            {"label", QJsonArray::fromStringList(labels)}, {"is_new", isNew}});
        // Labels are appended without removing duplicates: singers labelled A, B and B give A, B,
        // B.
        styles += labels;
    }
    OfficialSinger::setStyles(styles);
    id = 5001;
    for (const auto &[name, labels] : seeded.mine) {
        CustomSinger::registerMySinger({{"singer_id", id++}, {"singer_name", name},
            {"language", "JPN"}, {"style", QJsonArray::fromStringList(labels)}});
    }
    id = 6001;
    for (const auto &[name, labels] : seeded.team) {
        CustomSinger::registerCollaborateSinger({{"singer_id", id++}, {"singer_name", name},
            {"language", "CHN"}, {"style", QJsonArray::fromStringList(labels)}});
    }
    MixSingerLibrary library(QString::number(kUid));
    for (const QString &name : seeded.mixes)
        library.saveSinger(LanguageNS::Language::CHN, {}, mixRecipe(name, 3));
    MixSingerLibrary::setLibrary(library);
}

SingerMixInfo SingerLibPaneFixture::mixRecipe(const QString &name, int head)
{
    SingerMixInfo info;
    info.id = -1;
    info.name = name;
    info.head = head;
    info.router = 7;
    info.state = SingerState::Saved;
    info.composition = {SingerCompositionInfo {1001, 0.5, 0.5, true}};
    return info;
}

QWidget *SingerLibPaneFixture::container()
{
    if (!m_container) {
        m_container = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_container->resize(214, 700);
    }
    return m_container.get();
}

QList<BaseSingerItem *> SingerLibPaneFixture::items(const SingerItemListContent *content)
{
    QList<BaseSingerItem *> out;
    QLayout *layout = content->layout();
    // A content without a layout yields an empty list; spacers have no widget, so the cast gives
    // null and they are skipped.
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto *item = qobject_cast<BaseSingerItem *>(layout->itemAt(i)->widget()))
            out.append(item);
    }
    return out;
}

QStringList SingerLibPaneFixture::shownNames(const SingerItemListContent *content)
{
    QStringList names;
    for (BaseSingerItem *item : items(content)) {
        // isHidden looks at the item's own state, while isVisible would be false for every item
        // until the container is shown.
        if (!item->isHidden())
            names.append(item->singer()->name());
    }
    return names;
}
