#include "modules/ServerTexts.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace standin {

namespace {

const QString kTablePath = QStringLiteral(":/standin/text/server_texts.json");
const QStringList kLanguages = {QStringLiteral("ENG"), QStringLiteral("JPN")};

// Language header value -> Chinese text -> its form.
using Table = QHash<QString, QHash<QString, QString>>;

Table readTable()
{
    Table table;
    QFile file(kTablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("standin: no server text table");
        return table;
    }
    const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject forms = it.value().toObject();
        for (const QString &language : kLanguages) {
            const QString form = forms.value(language).toString();
            // A missing form would show the Chinese in that language without anyone noticing.
            if (form.isEmpty())
                qWarning("standin: server text \"%s\" lacks its %s form", qPrintable(it.key()),
                    qPrintable(language));
            else
                table[language].insert(it.key(), form);
        }
    }
    return table;
}

const Table &table()
{
    static const Table kTable = readTable();
    return kTable;
}

} // namespace

QString ServerTexts::text(const QString &chinese, const HttpRequest &request)
{
    const auto language = table().constFind(QString::fromLatin1(request.header("lan")));
    if (language == table().constEnd())
        return chinese;
    return language->value(chinese, chinese);
}

QJsonValue ServerTexts::translated(const QJsonValue &value, const HttpRequest &request)
{
    if (value.isString())
        return text(value.toString(), request);
    if (value.isArray()) {
        QJsonArray result;
        for (const QJsonValue &item : value.toArray())
            result.append(translated(item, request));
        return result;
    }
    if (value.isObject()) {
        QJsonObject result = value.toObject();
        for (auto it = result.begin(); it != result.end(); ++it)
            it.value() = translated(it.value(), request);
        return result;
    }
    return value;
}

} // namespace standin
