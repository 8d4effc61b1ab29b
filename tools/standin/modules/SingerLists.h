#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace standin {

// The singer lists of data/singer/singers.json, read at start-up by SingerModule: one object
// per route (keyed by the path after "api/vx/"), whose "thumbnail" and "router" texts are
// server-relative paths. Any thread.
namespace SingerLists {

// The file's top-level object; empty when it holds none.
QJsonObject read(const QByteArray &json);

// One route's data with every "thumbnail" and "router" text in its arrays (outside
// "labels") turned into a full URL under base.
QJsonObject withBase(const QJsonObject &data, const QString &base);

} // namespace SingerLists

} // namespace standin
