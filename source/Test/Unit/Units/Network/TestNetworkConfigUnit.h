#pragma once

#include "Test/Unit/TestBaseUnit.h"

class QOVNetworkConfigDialog;

// Opens the server-type dialog; after a switch it offers to quit so the new type takes effect.
class TestNetworkConfigUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestNetworkConfigUnit(QObject *parent = nullptr);
    ~TestNetworkConfigUnit() override;

    void exec() override;

    void showDialog();

    QOVNetworkConfigDialog *dialog() const { return m_dialog; }

public Q_SLOTS:
    void onCancelDidClick();
    void onConfirmDidClick(bool changed);

private:
    QOVNetworkConfigDialog *m_dialog = nullptr;
};
