#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "Component/Plugin/Singer/SingerFetchFixture.h"
#include "Component/Project/Singer/SingerMixInfo.h"

class BaseSingerItem;
class SingerItemListContent;
class SingerLibListWidget;

// The singer pane's widgets over registries filled by hand (a small, known set) or fetched
// from the stand-in (SingerFetchFixture: user 7 signed in, fresh home).
class SingerLibPaneFixture : public SingerFetchFixture
{
protected:
    void TearDown() override;

    // Official singers (name, labels, new flag), own and team custom singers (name, labels),
    // registered in this order with ids 101..., 5001..., 6001....
    struct Seeded
    {
        QList<std::tuple<QString, QStringList, bool>> official;
        QList<std::pair<QString, QStringList>> mine;
        QList<std::pair<QString, QStringList>> team;
        QStringList mixes; // saved into user 7's library, ids 1...
    };
    static void seed(const Seeded &seeded);
    static SingerMixInfo mixRecipe(const QString &name, int head);

    // A container with a layout, 214 x 700, for the pane; shown by the test once the pane is in.
    QWidget *container();

    // The names of a content's items in layout order, the shown ones only.
    static QStringList shownNames(const SingerItemListContent *content);
    static QList<BaseSingerItem *> items(const SingerItemListContent *content);

    std::unique_ptr<QWidget> m_container;
};
