#pragma once

#include <QObject>

// Prepares the frameless-window kit that the main window and the dialogs use for their own
// title bars. GUI thread only; setUp runs before the application object exists.
class FramelessPlugin : public QObject
{
    Q_OBJECT

public:
    static FramelessPlugin *instance();

    explicit FramelessPlugin(QObject *parent = nullptr);

    // Initialises the kit's widget layer; later calls do nothing.
    void setUp();
    bool isSetUp() const;

private:
    bool m_isSetUp = false;
};
