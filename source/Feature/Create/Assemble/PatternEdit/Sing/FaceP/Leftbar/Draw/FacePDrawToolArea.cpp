#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"

// Skeleton bodies; the tool-area slice replaces them.

FacePDrawToolArea::FacePDrawToolArea(QWidget *parent)
    : QWidget(parent)
{ }

FacePDrawToolArea::~FacePDrawToolArea() = default;

FaceP::FacePEditMode FacePDrawToolArea::editMode() const { return FaceP::PM_Envelop; }
FaceP::FacePEditTool FacePDrawToolArea::editTool() const { return FaceP::PT_Pen; }
FaceP::FacePEditTool FacePDrawToolArea::envelopTool() const { return FaceP::PT_Pen; }
FaceP::FacePEditTool FacePDrawToolArea::directTool() const { return FaceP::PT_Pen; }
void FacePDrawToolArea::setEnvelopTool(FaceP::FacePEditTool) { }
void FacePDrawToolArea::setDirectTool(FaceP::FacePEditTool) { }
void FacePDrawToolArea::emitEditToolChangeSignal() { emit editToolChanged(editMode(), editTool()); }
void FacePDrawToolArea::setEditMode(FaceP::FacePEditMode) { }
void FacePDrawToolArea::setSupportedEditModes(FaceP::FacePEditModes modes) { m_supportedModes = modes; }
void FacePDrawToolArea::setEditTool(FaceP::FacePEditTool) { }
