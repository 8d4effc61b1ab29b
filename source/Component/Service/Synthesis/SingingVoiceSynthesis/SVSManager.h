#pragma once

#include <QObject>

// The synthesis front: cuts sing patterns into pieces and has them synthesised. So far only
// what the exit asks of it. GUI thread only.
class SVSManager : public QObject
{
    Q_OBJECT

public:
    static SVSManager *instance();

    explicit SVSManager(QObject *parent = nullptr);

    // Stops running synthesis requests and parameter fetches and drops every synthesis
    // group.
    void clear();
};
