#pragma once

#include <QObject>
#include <QPointer>

class AboutQOVDialog;

// Keeps at most one about dialog open. GUI thread only.
class AboutQOVManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static AboutQOVManager *instance();

    explicit AboutQOVManager(QObject *parent = nullptr);
    ~AboutQOVManager() override;

    // Raises the open dialog, or builds a new one (reading the configuration again) centred
    // on the studio window and shows it, modeless.
    void showDialog();
    // Closes the open dialog, if any.
    void dismissDialog();

    // The open dialog, null when none.
    AboutQOVDialog *dialog() const;

private:
    QPointer<AboutQOVDialog> m_dialog;
};
