/*
 * Keeps one JSON object of values per note or pattern in two hash tables that share the same two
 * templates. Access goes through infoOf, which finds or creates the entry of an object, and then
 * through getValue or setValue, where NaN stands for an absent key. Reading is therefore not free
 * of side effects: asking for the base pitch of a pattern not seen before adds an empty entry, and
 * patternInfoCount() rises by one.
 */
#include "Test/Unit/Units/RapTest/RapTestManager.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"

namespace {

// Lets hasData() answer without calling instance(). Nothing here sets it back to false, not even
// the end of a manager.
bool m_hasData = false;

} // namespace

RapTestManager::RapTestManager(QObject *parent)
    : QObject(parent)
{
    m_hasData = true;
}

RapTestManager *RapTestManager::instance()
{
    return singletonInstance<RapTestManager>();
}

bool RapTestManager::hasData()
{
    return m_hasData;
}

template <typename T>
void RapTestManager::dropGone(Infos<T> &infos)
{
    // erase() already returns the following entry, so the iterator is advanced by hand only when
    // the entry stays.
    for (auto it = infos.begin(); it != infos.end();) {
        if (it->object.expired())
            it = infos.erase(it);
        else
            ++it;
    }
}

template <typename T>
QJsonObject &RapTestManager::infoOf(Infos<T> &infos, const std::shared_ptr<T> &object)
{
    const T *key = object.get();
    auto it = infos.find(key);
    if (it != infos.end()) {
        // A gone object's address may now belong to this one: its values are not ours.
        if (it->object.lock() == object)
            return it->info;
        infos.erase(it);
    }
    // Insertions are when the table grows: the time to let go of the gone objects.
    dropGone(infos);
    // Inserted after the sweep, so that no erasure comes between taking the reference and
    // returning it.
    return infos.insert(key, Entry<T> {object, QJsonObject()})->info;
}

QJsonObject &RapTestManager::getRapInfo(const std::shared_ptr<SingPattern> &pattern)
{
    return infoOf(m_patternInfos, pattern);
}

QJsonObject &RapTestManager::getRapInfo(const std::shared_ptr<SingNote> &note)
{
    return infoOf(m_noteInfos, note);
}

double RapTestManager::getValue(const QJsonObject &info, const QString &key)
{
    const auto it = info.constFind(key);
    if (it == info.constEnd())
        return std::numeric_limits<double>::quiet_NaN();
    return it->toDouble(0.0);
}

void RapTestManager::setValue(QJsonObject &info, const QString &key, double value)
{
    if (std::isnan(value))
        info.remove(key);
    else
        info.insert(key, value);
}

double RapTestManager::getBasePitch(const std::shared_ptr<SingPattern> &pattern)
{
    return getValue(getRapInfo(pattern), QStringLiteral("basePitch"));
}

void RapTestManager::setBasePitch(const std::shared_ptr<SingPattern> &pattern, double value)
{
    setValue(getRapInfo(pattern), QStringLiteral("basePitch"), value);
}

double RapTestManager::getRapNoteProperty(const std::shared_ptr<SingNote> &note, const QString &key)
{
    return getValue(getRapInfo(note), key);
}

int RapTestManager::noteInfoCount()
{
    // Entries of gone objects otherwise stay until the next insertion into this table, so the size
    // is right only after a sweep.
    dropGone(m_noteInfos);
    return static_cast<int>(m_noteInfos.size());
}

int RapTestManager::patternInfoCount()
{
    dropGone(m_patternInfos);
    return static_cast<int>(m_patternInfos.size());
}
