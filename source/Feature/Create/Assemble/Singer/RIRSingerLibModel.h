#pragma once

#include "Feature/Create/RIRAsembleElementModel.h"

class QWidget;

// The singer library panel's module model, built on the studio window's aiPage. So far the
// panel is an empty column of the studio palette. GUI thread only.
class RIRSingerLibModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // A null container or one without a layout leaves the model without a panel.
    explicit RIRSingerLibModel(QWidget *container = nullptr);

    // Null without a usable container.
    QWidget *panel() const { return m_panel; }
    // After a project has loaded; always true.
    bool reloadModule();

private:
    QWidget *m_panel = nullptr;
};
