#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabControl.h"

// Skeleton bodies; the tabs slice replaces them.

FacePTabControl::FacePTabControl(QWidget *parent)
    : QWidget(parent)
{ }

FacePTabControl::FacePTabControl(const QString &, bool watchable, QWidget *parent)
    : QWidget(parent)
    , m_watchable(watchable)
{ }

FacePTabControl::~FacePTabControl() = default;

QString FacePTabControl::parameterName() const { return {}; }
bool FacePTabControl::isWatching() const { return false; }
bool FacePTabControl::isChanged() const { return false; }
void FacePTabControl::setHovering(bool hovering) { m_hovering = hovering; }
void FacePTabControl::setParameterName(const QString &) { }
void FacePTabControl::setWatchable(bool value) { m_watchable = value; }
void FacePTabControl::setChecked(bool value) { m_checked = value; }
void FacePTabControl::setWatching(bool) { }
void FacePTabControl::setChanged(bool) { }
bool FacePTabControl::event(QEvent *event) { return QWidget::event(event); }
void FacePTabControl::mouseReleaseEvent(QMouseEvent *event) { QWidget::mouseReleaseEvent(event); }
