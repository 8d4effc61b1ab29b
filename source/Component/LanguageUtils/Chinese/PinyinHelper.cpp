/*
 * Loads a JSON table of character readings and looks up the pinyin of a character in it. The table
 * is parsed either ahead of time through a prefetch shared by the process or directly in
 * loadConfigFile, and replaces the current one only once it has been read. Look-ups consult the
 * variant map as well, so a variant missing from the table can borrow the reading of its standard
 * character.
 */
#include "Component/LanguageUtils/Chinese/PinyinHelper.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Task/Prefetch.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/LanguageUtils/Chinese/AbnormalHanHelper.h"

namespace {

const QString kTablePath = QStringLiteral(":/res/Component/LanguageUtils/pinyin_dict.json");

QHash<QString, QString> parseTable(const QByteArray &data)
{
    const QJsonObject jsonObj = QJsonDocument::fromJson(data).object();
    // An empty table is a packaging fault, not a reason to stop: Chinese lyrics then just
    // get no syllables.
    A_ASSERT(!jsonObj.isEmpty());
    QHash<QString, QString> table;
    table.reserve(jsonObj.size());
    // A value that is no JSON string is stored as an empty reading.
    for (auto it = jsonObj.constBegin(); it != jsonObj.constEnd(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

// Empty when the resource cannot be opened.
std::optional<QHash<QString, QString>> readCompiledInTable()
{
    QFile file(kTablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "Failed to load pinyin_dict.json";
        return std::nullopt;
    }
    return parseTable(file.readAll());
}

Prefetch<std::optional<QHash<QString, QString>>> s_prefetch;

} // namespace

PinyinHelper *PinyinHelper::instance()
{
    return singletonInstance<PinyinHelper>();
}

void PinyinHelper::prefetchConfigFile()
{
    s_prefetch.start(readCompiledInTable);
}

bool PinyinHelper::loadConfigFile()
{
    // Two levels of optional: the outer is empty when there was no prefetch to take, the inner
    // when the resource could not be opened. A failed prefetch therefore returns false without a
    // second attempt.
    std::optional<std::optional<QHash<QString, QString>>> prefetched = s_prefetch.take();
    std::optional<QHash<QString, QString>> table
        = prefetched ? std::move(*prefetched) : readCompiledInTable();
    if (!table)
        return false;
    m_table = std::move(*table);
    return true;
}

void PinyinHelper::loadConfigData(const QByteArray &data)
{
    m_table = parseTable(data);
}

QString PinyinHelper::toPinyin(const QString &text) const
{
    if (text.isEmpty())
        return {};
    // A variant reads as itself when the table knows it, else as its standard character.
    const AbnormalHanHelper *variants = AbnormalHanHelper::instance();
    if (variants && variants->isAbnormalHan(text)) {
        auto it = m_table.constFind(text);
        if (it != m_table.constEnd())
            return it.value();
        it = m_table.constFind(variants->toStandard(text));
        if (it != m_table.constEnd())
            return it.value();
    }
    // The script test looks at the first unit, but the look-up uses the whole text, so a word of
    // several characters finds nothing unless the table has that exact key.
    if (text.at(0).script() == QChar::Script_Han)
        return m_table.value(text);
    return {};
}
