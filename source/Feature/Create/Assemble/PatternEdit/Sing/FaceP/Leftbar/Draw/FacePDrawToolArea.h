#pragma once

#include <QWidget>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QStackedWidget;

// The curve tools left of the parameter view: envelope or direct mode and, per mode, pen,
// line, eraser (and in direct mode the fixed-value brush). GUI thread only.
class FacePDrawToolArea : public QWidget
{
    Q_OBJECT

public:
    explicit FacePDrawToolArea(QWidget *parent = nullptr);
    ~FacePDrawToolArea() override;

    FaceP::FacePEditMode editMode() const;
    FaceP::FacePEditTool editTool() const;
    FaceP::FacePEditTool envelopTool() const;
    FaceP::FacePEditTool directTool() const;
    FaceP::FacePEditModes supportedEditModes() const { return m_supportedModes; }
    void setEnvelopTool(FaceP::FacePEditTool tool);
    void setDirectTool(FaceP::FacePEditTool tool);
    void emitEditToolChangeSignal();

public slots:
    void setEditMode(FaceP::FacePEditMode mode);
    void setSupportedEditModes(FaceP::FacePEditModes modes);
    void setEditTool(FaceP::FacePEditTool tool);

signals:
    void editToolChanged(FaceP::FacePEditMode mode, FaceP::FacePEditTool tool);

private:
    struct Form;

    void buildForm();
    void onModeButtonClicked(QAbstractButton *button);
    void onToolButtonToggled(bool checked);
    static void clickToolIn(QButtonGroup *group, FaceP::FacePEditTool tool);

    Form *m_form = nullptr;
    FaceP::FacePEditModes m_supportedModes {FaceP::PM_Envelop | FaceP::PM_Direct};
};
