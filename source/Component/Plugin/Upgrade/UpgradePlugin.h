#pragma once

#include <QObject>
#include <QString>

class UpgradeAgency;
class UpgradeDataModel;

// Holds the latest upgrade reply and hands an unpacked update to the updater. The
// application singleton. GUI thread only.
class UpgradePlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        UpgradeDataModel *dataModel READ dataModel WRITE setDataModel NOTIFY dataModelChanged)

public:
    static UpgradePlugin *instance();

    explicit UpgradePlugin(QObject *parent = nullptr);
    ~UpgradePlugin() override;

    // The folder the checker unpacks into: "upgrade/tempUpdate" in the data folder.
    static QString upgradeFolderPath();
    static QString unpackFolderPath();

    UpgradeDataModel *dataModel() const { return m_dataModel; }
    // Takes ownership; deletes the model it replaces.
    void setDataModel(UpgradeDataModel *dataModel);

    // Checks the unpacked folder against the publisher's signed manifest kept beside it
    // (UpgradePackageVerifier::checkUnpacked) and the updater's own signature, then starts
    // the updater. A folder that fails is removed and the reason shown; a missing or
    // unsigned updater only shows a message. Reads every unpacked file first.
    void macUpdate();
    void startCheckWinUpdate(const QString &a, const QString &b);
    void winUpdateExe(const QString &path);

Q_SIGNALS:
    void dataModelChanged();

private:
    UpgradeAgency *agency();
    static void showMissingUpdater(const QString &text);

    UpgradeAgency *m_agency = nullptr;
    UpgradeDataModel *m_dataModel = nullptr;
};
