/*
 * Declares the unit that owns the route from the switch dialog to its toast or alert.
 */
#pragma once

#include "Test/Unit/TestBaseUnit.h"

// A forward declaration is enough for the pointer and keeps the dialog's header out of this one.
class DnsResolveConfigDialog;

// Opens the local-DNS switch dialog and reports what the developer chose.
class TestDnsResolveConfigUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestDnsResolveConfigUnit(QObject *parent = nullptr);
    ~TestDnsResolveConfigUnit() override;

    void exec() override;

    void showDialog();
    void dismissDialog();

    DnsResolveConfigDialog *dialog() const { return m_dialog; }

public Q_SLOTS:
    void onCancelDidClick();
    void onConfirmDidClick(bool changed);

private:
    DnsResolveConfigDialog *m_dialog = nullptr;
};
