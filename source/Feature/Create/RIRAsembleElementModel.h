#pragma once

#include <QObject>

// The base of every module model that the studio's assembler creates. GUI thread only.
class RIRAsembleElementModel : public QObject
{
    Q_OBJECT

public:
    explicit RIRAsembleElementModel(QObject *parent = nullptr)
        : QObject(parent)
    { }
};
