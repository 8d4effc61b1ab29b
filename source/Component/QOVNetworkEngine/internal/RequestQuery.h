#pragma once

#include <QJsonObject>
#include <QString>

// The query text of a REST request: "k=v" pairs joined by "&", keys in sorted order and
// unchanged, values as text (whole numbers in decimal, booleans "true"/"false"; null,
// arrays and objects empty) in UTF-8 and percent-encoded except for A-Z a-z 0-9 - . _ ~.
// Any thread.
QString restQueryText(const QJsonObject &params);
