/*
 * Offers the server types as choices and switches the network engine to the chosen one. The
 * position in m_serverTypes is also the combo box index, so one list serves for filling,
 * preselecting and applying.
 */
#include "Component/QOVNetworkEngine/ConfigDialog/QOVNetworkConfigDialog.h"

#include <QMetaEnum>
#include <QStringList>

QOVNetworkConfigDialog::QOVNetworkConfigDialog(QWidget *parent)
    : ConfigChoiceDialog(
        "QOVNetworkConfigDialog", tr("是否切换应用服务环境"), tr("网络环境 :"), parent)
    , m_serverTypes {QOVNetworkEngine::Online, QOVNetworkEngine::Test, QOVNetworkEngine::Develop}
{
    const QMetaEnum meta = QMetaEnum::fromType<QOVNetworkEngine::ServerType>();
    QStringList entries;
    // Entries show the enumerator names, such as "Online", untranslated.
    for (QOVNetworkEngine::ServerType type : std::as_const(m_serverTypes))
        entries.append(QString::fromLatin1(meta.valueToKey(type)));
    setChoices(entries);
}

int QOVNetworkConfigDialog::currentChoiceIndex() const
{
    QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    // -1 (no engine, or a type not offered) selects the first entry.
    return engine ? m_serverTypes.indexOf(engine->serverType()) : -1;
}

bool QOVNetworkConfigDialog::applyChoice(int index)
{
    QOVNetworkEngine *engine = QOVNetworkEngine::instance();
    if (!engine)
        return false;
    const QOVNetworkEngine::ServerType type = m_serverTypes.at(index);
    // Choosing the type already in force reports no change: with Test active, index 1 returns
    // false, while index 2 sets Develop and returns true.
    if (type == engine->serverType())
        return false;
    engine->setServerType(type);
    return true;
}
